#include "datafiles/DataFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "datafiles/AtomicReplace.h"
#include "datafiles/Backup.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/SafeAppend.h"
#include "platform/PosixFiles.h"

namespace tw {

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

}  // namespace

struct DataFileWriter::State {
    bool Open = false;
    int Descriptor = -1;  // where the bytes go: the appended file's, or the scratch file's
    FileDescriptor Appended;
    std::string Pending;

    // Appending: the length a failed append cuts the file back to; -1 when not appending.
    off_t AppendStart = -1;
    bool SyncOnClose = false;

    // Replacement: the scratch file being written, renamed over the data file on Close.
    bool Replacing = false;
    bool BackUpOld = false;
    AtomicReplace Replace;
};

DataFileWriter::DataFileWriter(Host& host) : host_(host), state_(std::make_unique<State>()) {}

DataFileWriter::~DataFileWriter() {
    Abandon();
}

void DataFileWriter::Abandon() {
    State& s = *state_;
    if (s.Replacing) {
        s.Replace.Abandon();
        s.Descriptor = -1;
    }
    if (s.Appended.Valid()) {
        if (s.AppendStart >= 0)
            CutBackAppend(s.Appended.Get(), s.AppendStart);
        // What was appended is cut back already; the close's answer changes nothing.
        static_cast<void>(s.Appended.Close());
    }
    s.Descriptor = -1;
    s.AppendStart = -1;
    s.SyncOnClose = false;
    s.Replacing = false;
    s.Open = false;
    s.Pending.clear();
}

void DataFileWriter::Fail(FileStep step, SystemError error) {
    // Only the scratch copy of a replacement is removed and a failed append is cut back, so
    // every data file stays as it was.
    Abandon();
    RuntimeErrorStop(host_, step, error);
}

void DataFileWriter::OpenForAppending(std::string_view name) {
    State& s = *state_;
    Close();
    const std::string resolved = ResolveDataFileName(name);
    // Only a regular file is a data file: a pipe or a device in its place is refused at once.
    OpenedFile opened = OpenRegularFile(resolved, O_RDWR | O_APPEND);
    if (!opened.Error.Ok())
        Fail(FileStep::OpenForAppending, opened.Error);
    s.Appended = std::move(opened.File);
    s.Descriptor = s.Appended.Get();
    s.Pending.clear();
    s.Open = true;
    // A backup left as this very file by a rewrite cut off before its rename would grow too.
    DropBackupsSharingFile(resolved, opened.Info.st_dev, opened.Info.st_ino);
    const PreparedAppend prepared = PrepareAppend(s.Descriptor);
    if (!prepared.Result.Ok())
        Fail(prepared.Result.Step, prepared.Result.Error);
    s.AppendStart = prepared.Length;
}

void DataFileWriter::CreateReplacement(std::string_view scratchName, std::string_view finalName) {
    Begin(scratchName, finalName, false);
}

void DataFileWriter::CreateNewFile(std::string_view scratchName, std::string_view finalName) {
    Begin(scratchName, finalName, true);
}

void DataFileWriter::Begin(std::string_view scratchName, std::string_view finalName,
                           bool createOnly) {
    State& s = *state_;
    Close();
    if (const StepResult<FileStep> begun = s.Replace.Begin(scratchName, finalName, createOnly);
        !begun.Ok())
        Fail(begun.Step, begun.Error);
    s.Descriptor = s.Replace.Descriptor();
    s.Replacing = true;
    s.BackUpOld = false;
    s.Pending.clear();
    s.Open = true;
}

void DataFileWriter::CommitReplacement(bool backUpOld) {
    state_->BackUpOld = backUpOld;
    Close();
}

void DataFileWriter::CloseSynced() {
    state_->SyncOnClose = true;
    Close();
}

void DataFileWriter::Flush(FileStep step) {
    State& s = *state_;
    if (const SystemError error = WriteAll(s.Descriptor, s.Pending); !error.Ok())
        Fail(step, error);
    s.Pending.clear();
}

void DataFileWriter::Put(std::string_view text, FileStep step) {
    state_->Pending.append(text);
    if (state_->Pending.size() >= BufferSize)
        Flush(step);
}

void DataFileWriter::WriteField(std::string_view text, int width) {
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        state_->Pending.append(static_cast<std::size_t>(width) - text.size(), ' ');
    Put(text, FileStep::WriteField);
}

void DataFileWriter::EndLine() {
    Put("\r\n", FileStep::EndLine);
}

void DataFileWriter::WriteInteger(std::int64_t value, int width) {
    const std::string text = std::to_string(value);
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        state_->Pending.append(static_cast<std::size_t>(width) - text.size(), ' ');
    Put(text, FileStep::WriteInteger);
}

void DataFileWriter::WriteCopiedLines(std::string_view lines) {
    Put(lines, FileStep::EndLine);
}

void DataFileWriter::Close() {
    State& s = *state_;
    if (!s.Open)
        return;
    if (!s.Replacing) {
        Flush(FileStep::CloseFlush);
        const bool synced = s.SyncOnClose;
        if (synced) {
            if (const SystemError error = SyncFile(s.Descriptor); !error.Ok())
                Fail(FileStep::AppendSync, error);
        }
        FileDescriptor appended = std::move(s.Appended);
        s.Descriptor = -1;
        s.AppendStart = -1;
        s.SyncOnClose = false;
        s.Open = false;
        // After a successful sync the records are on the disk: an error the close reports
        // then (a late one of a file system that the sync already answered) changes nothing,
        // and stopping would make the user post again what is posted.
        if (const SystemError error = appended.Close(); !error.Ok() && !synced)
            Fail(FileStep::CloseHandle, error);
        return;
    }
    Flush(FileStep::ReplaceFlush);
    const StepResult<FileStep> finished = s.Replace.Finish(s.BackUpOld);
    s.Descriptor = -1;
    s.Replacing = false;
    s.Open = false;
    if (!finished.Ok())
        Fail(finished.Step, finished.Error);
}

}  // namespace tw
