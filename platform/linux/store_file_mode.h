// The object store's files are the user's alone: the database file is made 0600 before
// SQLite opens it (its -wal and -shm take their mode from it), and an existing one that
// others may read is narrowed to the user, with its -wal and -shm.
#pragma once

#include <string>

namespace plx::sqlite {

// Makes path ready for SQLite to open: created empty with mode 0600 when missing; when it
// is a regular file of this user, the group and other bits of it, its -wal and its -shm
// are cleared. A link is neither followed nor changed here. False, with the cause in
// *error, when path is a folder or another kind of file that cannot be a store.
bool PrepareStoreFile(const std::string& path, std::string* error);

}  // namespace plx::sqlite
