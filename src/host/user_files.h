// The files that hold the user's words, and the one place that knows what each of them is. Every start and every save
// asks here what it may do to a file and tells here what became of it; nothing else keeps a file's state. The rule:
// no word that a file owes is stranded, and no file or object in the way stops the saves for good.
//
// A file that could not be read stays at its name while it can, and gets a kept name that every start reads only when
// a save must have its name. A damaged file's bytes are kept under another kind of name, which nothing reads again:
//
//   NAME.owed, NAME.owed.1, ...   owed: read and joined at every start, and removed once a save holds their words
//   NAME.bak, NAME.bak.1, ...     damaged, or not the user's to read: kept, never read
//
// Each keep takes the number after the highest there, so no kept copy ever replaces another; a file that is kept
// already by a second name keeps that one. Owed copies are never removed but by a save that holds their words; of the
// damaged copies, only the newest few of each file stay, so that a fault that repeats cannot fill the disk. A draft
// takes no kept name: whatever is in its way is removed or passed over (see writeFile).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "zo/facade.h"

namespace zo::host {

enum class UserFile : uint8_t { Dictionary, Transfer, Export, Dump, Touch };

enum class FileState : uint8_t {
  Absent,   // nothing at its name
  TakenIn,  // its words are in the live model and in a saved file, so a save may replace or remove it
  Owed,     // it could not be read, for a reason that may pass, or is not a regular file: its words are the user's
  Damaged,  // read and unsound: its sound words are taken in, and its bytes are kept aside before a save changes it
};

// Its name, and where it lies: udb and tudb.dat in the data folder itself, the others in app_db/.
const char* fileName(UserFile file);
std::string pathOf(UserFile file);

FileState stateOf(UserFile file);
void note(UserFile file, FileState state);
inline bool owes(UserFile file) { return stateOf(file) == FileState::Owed; }

// What is at a name. A failed look tells nothing, and leaves whatever is there owed.
enum class Sight { Nothing, File, OddObject, Unknown };
Sight lookAt(const std::string& path, platform::FileFacts* facts = nullptr);
inline Sight lookAt(UserFile file) { return lookAt(pathOf(file)); }

// A new start: the data folder is taken for this engine if no other holds it, app_db is a folder of its own, and
// every file is absent until it is read.
void beginStart();

// Whether a save may write now: ZO_OK, ZO_ERR_FOLDER_IN_USE while another process's engine holds the data folder, or
// ZO_ERR_FILE_IO while the lock cannot be had for a reason that may pass. The lock is asked for again at each save,
// and once this engine has it, every file is owed, since another engine may have written any of them. On a file
// system without locks, the engine saves as if it held the folder.
ZoStatus mayWrite();
// Whether this engine holds the data folder, or no lock can be had: else the files may change under it.
bool holdsFolder();

// The owed copies of a file, which every start reads. A copy whose words the model took in is removed by the next save
// that holds them; one found damaged is kept as damaged.
struct Copy {
  std::string name;  // in the file's folder
  std::string path;
};
std::vector<Copy> owedCopiesOf(UserFile file);
// Whether the file has owed copies, or its folder cannot be listed to tell.
bool mayHaveOwedCopies(UserFile file);
void noteCopyRead(UserFile file, const Copy& copy, FileState state);
// Whether this run read into the model every owed copy of the file that lies beside it and may hold its words: a copy
// made by a save of this run, or one that could not be read, was not. False when the folder cannot be listed.
bool owedCopiesTakenIn(UserFile file);

// What the next save of the file's words does with a file whose name it does not write, such as the old dictionary
// once its words are in the model.
enum class Settling { Remove, KeepAside };
void settleOnSave(UserFile file, Settling settling);
bool awaitsSave(UserFile file);
// The model no longer holds what the copies and files that await a save gave it: they stay where every start reads
// them, and the old dictionary moves to its owed name.
void forgetTakenIn();

// Makes a file's name ready for a save that writes it: an owed or damaged file keeps its bytes under a kept name, by a
// second name while it can, so that it stays at its own until the new content takes it; anything but a regular file
// is moved out of the way. False when that failed: the save must not go on.
class Room {
 public:
  explicit Room(UserFile file);
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  explicit operator bool() const { return ready_; }
  // After a failed save: the file is where it was, and as owed or damaged as it was.
  void putBack();

 private:
  UserFile file_;
  bool ready_ = true;
  std::string kept_;  // empty when nothing was kept
  bool moved_ = false;
};

// Moves an owed file to a kept name that every start reads, for a save after which the file at its own name would
// tell the next start the wrong thing about its words. False when it could not be moved: the save must not go on.
bool moveOwed(UserFile file);
// Takes a file away for good: removed, or moved to a fresh damaged name, which nothing reads again.
bool removeFile(UserFile file);
bool keepAside(UserFile file);

// After a save that holds the words of these files: each is taken in, the copies read into the model go, and each
// file whose name the save did not write is settled.
void afterSave(std::initializer_list<UserFile> saved);

}  // namespace zo::host
