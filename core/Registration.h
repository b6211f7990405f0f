// The registration table (Registration.cpp): each registers its set on its first
// call in the run only.
#pragma once

void registerVersionProcessor();
void registerHbaProcessors();
void registerRaidProcessors();
