// The record loop shared by the customer and product files: one record read, one appended, the
// first fields listed, and the rewrite that removes (and may replace) records by their key.
// Not responsible for the lines themselves (DataFileReader, DataFileWriter) nor for what a
// record means.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/DataFileReader.h"
#include "platform/Host.h"

namespace tw {

// One record of a record file: each field one line, read with the default limit.
void ReadRecord(DataFileReader& file, std::span<std::string* const> fields);

// Appends one record, each field a line of its own.
void AppendRecord(Host& host, std::string_view fileName,
                  std::span<const std::string* const> fields);

// The first field of every record in file order, each read with `firstFieldLimit`.
std::vector<std::string> ListFirstFields(Host& host, std::string_view fileName, int linesPerRecord,
                                         int firstFieldLimit);

// Removes every record whose first field equals `key`, keeping all others whole and in
// order, through "spare.pas" renamed over the file; the old file is kept in the backups
// when a record was removed.
void RemoveRecordsByKey(Host& host, std::string_view fileName, int linesPerRecord,
                        std::string_view key);

// The same rewrite with `newRecord` appended at the end of the copy, so replacing a record is
// one atomic step: a crash leaves the old file or the new one, never the file without it.
void ReplaceRecordsByKey(Host& host, std::string_view fileName, int linesPerRecord,
                         std::string_view key, std::span<const std::string* const> newRecord);

}  // namespace tw
