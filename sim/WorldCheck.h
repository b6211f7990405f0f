// The one check of a world that both stand-ins make before they use it: the
// RAID library at its start and whenever it reads the world again, the
// adapters whenever they read it. Both refuse the same worlds with the same
// reason, so neither answers from a world the other refuses.
#pragma once
#include <cstdint>
#include <string>

#include "sim/JsonUtil.h"

namespace sim {

// The files the simulator keeps beside a resolved world file: the RAID
// library's lock, the write lock, the adapters' lock and the adapters' clock.
// One that is absent is fine (it is created where it is used); one that is
// present and not a regular file (a folder, a FIFO, a link, a device) refuses
// the world. Only looked at: nothing is opened, created or waited on.
bool checkBesideFiles(const std::string& file, std::string* error);
// One file beside the world, looked at the same way: absent (fine unless
// needed) or a regular file, whose size is then set; else the reason
// ("<file>: is a symbolic link").
bool checkBesideFile(const std::string& beside, bool needed, uint64_t* size, std::string* error);
// The images the adapters keep beside the world (sim/hba/KeptImages.cpp):
// each file a "kept" member names is there, a regular file of the size the
// member gives.
bool checkKeptImages(const std::string& file, const Json& adapters, std::string* error);

// The whole check of a world read from text and parsed into world: the files
// beside it (the images kept there included), the RAID faults, the
// controllers and the adapters (a list of objects, each one's "faults" a
// list of faults the adapters can use). world
// holds "faults", "controllers" and "adapters" as the text does, except that
// "adapters" may be the null placeholder of a reader that does not keep it:
// it is then read from text. The reason starts with the world's name.
bool checkWorld(const std::string& named, const std::string& file, const std::string& text, const Json& world,
                std::string* error);

// The same check of the content alone (no file beside it is looked at);
// the reason does not name the world.
bool checkWorldContent(const std::string& text, const Json& world, std::string* error);

// The adapters' management callbacks by the names faults and the journal
// give them ("IOC_INFO", "MPI", ...); "CALLBACK_<n>" for another number.
std::string adapterCallbackName(uint64_t callback);
// The errno an adapter fault's "status" names (EAGAIN, EIO, ENODEV, EINVAL,
// ENOMEM); false for another name.
bool adapterErrorByName(const std::string& name, int* value);

} // namespace sim
