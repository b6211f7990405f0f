// The one writer of every file the tool writes for the user (saved images,
// dumps, configurations, exported events, the logfile= output). Neither a
// link nor what it points to is ever written:
// - a new file is written beside the target as "<name>.tmp.<pid>" (for a name
//   too long for that in its folder, a shorter one of the name's start and a
//   digest of it before ".tmp.<pid>") and put in the target's place when
//   whole, never over anything but a regular file, one put there since the
//   look included; an earlier file stays as it was until then; temporaries
//   that dead processes left are removed first;
// - an append opens the existing file without following a link and holds what
//   the run writes until commit, so a failed run adds nothing.
//   When the disk is full the file is left as it was (what part of the
//   run's bytes went in is cut off again).
// A directory, a FIFO, a device or a socket, a symbolic link (the last
// component: links in the folders above it are followed), and the simulated
// world's files are refused with a text that names the file. The world's
// files are told by their name (the world file and every "<world>.<what>" in
// its folder, whether there yet or not, and the journal; transport/abi/
// SimWorldFiles.h) and, for another name of one of them, by device and inode.
#pragma once
#include <string>

#include "output/FileIO.h"

class UserFile {
public:
    enum Kind { kReplace, kAppend };

    UserFile() = default;
    ~UserFile(); // what was not committed is discarded
    UserFile(const UserFile&) = delete;
    UserFile& operator=(const UserFile&) = delete;

    // A look before the work that a new file would be written for: false, with
    // the text in *refusal, when the target is refused by the rules above.
    static bool check(const std::string& path, std::string* refusal);

    // 0 when open for writing (an append can also be read from the start);
    // otherwise -1 and refusal() says why, naming the file.
    int open(const std::string& path, Kind kind);
    FileHandle* handle() const { return file; }
    // Replace: the temporary becomes the file. Append: what was written is
    // added to the end of the file. 0, or -1 with refusal() set.
    int commit();
    // Nothing of this run is left: the temporary, or a file the append created, is removed.
    void discard();
    // True when open() refused the target by the rules above (not a failure of the system).
    bool refused() const { return byRule; }
    const std::string& refusal() const { return why; }

private:
    void fail(const char* reason, bool rule);
    // *refusal: why the target was refused when the temporary was put in place.
    int finish(bool keep, const char** refusal);

    Kind kind = kReplace;
    std::string target;
    std::string temporary;
    FileHandle* file = nullptr;
    int appendFd = -1;
    bool created = false; // the append made a new file
    char* held = nullptr; // what an append holds until commit
    size_t heldLength = 0;
    bool byRule = false;
    std::string why;
};

// The checks of an append alone, for output that is written as it goes (the
// logfile= option): an existing regular file opened without following a link,
// or a new one. Null with *refusal set (naming the file) when refused or failed.
// The first open of a path in the process notes the file's length.
FileHandle* openUserFileForAppend(const char* path, const char* mode, std::string* refusal);
// Takes back what the process wrote through openUserFileForAppend (its output
// could not be written whole): a file it created is removed, an existing one
// is cut back to the length it had; a file put in its place since is left.
void undoUserFileAppends();
