// The one rule of what a books mode may write as its FILE: never anything of the shop it reads
// (a data file, the scratch file, the logo, the new-shop marker, the shop folder, what is in
// its backups and archive folders), however the name reaches it, and only a regular file or a
// name not yet taken. Not responsible for writing the file (OutputFile, the PDF host).
#pragma once

#include <iosfwd>
#include <string>

namespace tw {

// Why `file` (a path from the root, not "-") may not be written by a mode on the shop in the
// working directory, as the words that follow "cannot write FILE: "; empty when it may.
// A name is the shop's when it, or where its links lead, is one of the shop's names in the
// shop folder or lies in the shop's backups or archive folder (as those folders' own links
// lead), or when the file it names exists and is one of them by device and inode.
std::string OutputRefusal(const std::string& file);

// The same for a mode: true when `file` may be written ("-" always may); otherwise false and
// "tallywick: cannot write FILE: REASON" on `err`.
bool MayWriteOutput(const std::string& file, std::ostream& err);

}  // namespace tw
