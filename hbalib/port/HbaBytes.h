// The bounded little-endian reader and writer (base/ByteOrder.h) for the HBA
// libraries, which reach the base layer only through the port: a read past
// the bytes a page or record holds gives 0 and marks the reader, a write past
// the block is dropped.
#pragma once
#include "base/ByteOrder.h"
