// The tool's version, shown in every command status block.
#pragma once

#define KELVANE_CLI_VERSION "007.0916.0000.0000 Apr 05, 2019"
