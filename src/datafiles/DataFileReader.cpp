#include "datafiles/DataFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileWriter.h"
#include "datafiles/LineScanner.h"
#include "platform/PosixFiles.h"

namespace tw {

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

}  // namespace

struct DataFileReader::State {
    FileDescriptor File;
    // The bytes of [Position, Length) of Buffer are not yet taken; EndSeen once the system
    // reported the end or a Ctrl-Z was met (the scanner then ends the buffer before it). The
    // buffer is read into as it is, never filled first.
    std::unique_ptr<char[]> Buffer;
    std::size_t Position = 0;
    std::size_t Length = 0;
    bool EndSeen = true;
    LineScanner Lines;
    ReadBytesWatcher* Watcher = nullptr;
};

DataFileReader::DataFileReader(Host& host) : host_(host), state_(std::make_unique<State>()) {}

DataFileReader::~DataFileReader() = default;

void DataFileReader::Fail(FileStep step, SystemError error) {
    state_->File = FileDescriptor();
    state_->EndSeen = true;
    RuntimeErrorStop(host_, step, error);
}

void DataFileReader::OpenForReading(std::string_view name) {
    State& s = *state_;
    Close();
    // Only a regular file is a data file: a pipe or a device in its place is refused at once,
    // never waited on nor read without end.
    OpenedFile opened = OpenRegularFile(ResolveDataFileName(name), O_RDONLY);
    if (!opened.Error.Ok())
        Fail(FileStep::OpenForReading, opened.Error);
    s.File = std::move(opened.File);
    if (!s.Buffer)
        s.Buffer.reset(new char[BufferSize]);
    s.Position = s.Length = 0;
    s.EndSeen = false;
}

void DataFileReader::WatchBytes(ReadBytesWatcher* watcher) {
    state_->Watcher = watcher;
}

void DataFileReader::Close() {
    State& s = *state_;
    s.Position = s.Length = 0;
    s.EndSeen = true;
    if (!s.File.Valid())
        return;
    if (const SystemError error = s.File.Close(); !error.Ok())
        Fail(FileStep::CloseHandle, error);
}

void DataFileReader::Refill(FileStep step) {
    State& s = *state_;
    if (s.EndSeen)
        return;
    const std::size_t size = ReadSome(step, s.Buffer.get(), BufferSize);
    s.Position = 0;
    const ScanWindow window = s.Lines.Reset(s.Buffer.get(), size);
    const bool ctrlZ = window.CtrlZ;
    s.Length = window.Size;
    if (size == 0 || ctrlZ)
        s.EndSeen = true;
    if (s.Watcher == nullptr)
        return;
    s.Watcher->Scanned(s.Lines);
    s.Watcher->Read(s.Buffer.get(), size);
    if (ctrlZ && s.Length + 1 == size) {
        // The Ctrl-Z is the last byte read: whether the file goes on after it.
        char after = 0;
        s.Watcher->Read(&after, ReadSome(step, &after, 1));
    }
}

std::size_t DataFileReader::ReadSome(FileStep step, char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(state_->File.Get(), into, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(step, SystemError::Last());
        return static_cast<std::size_t>(n);
    }
}

int DataFileReader::PeekChar() {
    State& s = *state_;
    if (s.Position == s.Length)
        Refill(FileStep::AtEnd);
    if (s.Position == s.Length)
        return -1;
    return static_cast<unsigned char>(s.Buffer[s.Position]);
}

bool DataFileReader::AtEnd() {
    return PeekChar() < 0;
}

std::string DataFileReader::ReadField(int limit) {
    std::string field;
    ReadField(field, limit);
    return field;
}

void DataFileReader::ReadField(std::string& field, int limit) {
    State& s = *state_;
    field.clear();
    const std::size_t wanted = limit > 0 ? static_cast<std::size_t>(limit) : 0;
    while (field.size() < wanted) {
        if (s.Position == s.Length) {
            Refill(FileStep::ReadField);
            if (s.Position == s.Length)
                break;
        }
        const std::size_t start = s.Position;
        const std::size_t stop = std::min(s.Length, start + (wanted - field.size()));
        const std::size_t end = std::min(s.Lines.FindLineEnd(start), stop);
        field.append(s.Buffer.get() + start, end - start);
        s.Position = end;
        if (end < stop)
            break;  // at a line end
    }
}

void DataFileReader::SkipLine() {
    State& s = *state_;
    for (;;) {
        if (s.Position == s.Length) {
            Refill(FileStep::SkipLine);
            if (s.Position == s.Length)
                return;
        }
        s.Position = s.Lines.FindLineEnd(s.Position);
        if (s.Position == s.Length)
            continue;
        const char end = s.Buffer[s.Position++];
        if (end == '\r') {
            if (s.Position == s.Length)
                Refill(FileStep::SkipLine);
            if (s.Position < s.Length && s.Buffer[s.Position] == '\n')
                ++s.Position;
        }
        return;
    }
}

ReadLineResult DataFileReader::ReadLine(std::string& spill) {
    return ReadLine(spill, std::numeric_limits<std::size_t>::max());
}

ReadLineResult DataFileReader::ReadLine(std::string& spill, std::size_t keep) {
    State& s = *state_;
    ReadLineResult read;
    std::uint64_t& length = read.Length;
    if (s.Position == s.Length)
        Refill(FileStep::ReadField);
    const std::size_t end = s.Lines.FindLineEnd(s.Position);
    std::string_view line;
    if (end < s.Length) {
        length = end - s.Position;
        line = std::string_view(s.Buffer.get() + s.Position, std::min<std::size_t>(length, keep));
        s.Position = end;
    } else {
        // Across the buffer's end: buffer by buffer, only the bytes kept copied.
        spill.clear();
        length = 0;
        for (;;) {
            const std::size_t stop = s.Lines.FindLineEnd(s.Position);
            const std::size_t size = stop - s.Position;
            if (spill.size() < keep)
                spill.append(s.Buffer.get() + s.Position, std::min(size, keep - spill.size()));
            length += size;
            s.Position = stop;
            if (stop < s.Length)
                break;
            Refill(FileStep::ReadField);
            if (s.Position == s.Length)
                break;
        }
        line = spill;
    }
    if (s.Position < s.Length) {
        read.Ended = true;
        if (s.Buffer[s.Position++] == '\r') {
            if (s.Position == s.Length) {
                // The view must not lose its bytes to the refill that looks for the LF.
                if (line.data() != spill.data())
                    line = spill.assign(line);
                Refill(FileStep::SkipLine);
            }
            if (s.Position < s.Length && s.Buffer[s.Position] == '\n')
                ++s.Position;
        }
    }
    read.Text = line;
    return read;
}

std::optional<bool> DataFileReader::PeekLineEquals(std::string_view text) {
    State& s = *state_;
    if (s.Position >= s.Length)
        return std::nullopt;
    const std::size_t end = s.Lines.FindLineEnd(s.Position);
    if (!s.Lines.IsCrLf(end))
        return std::nullopt;
    return std::string_view(s.Buffer.get() + s.Position, end - s.Position) == text;
}

void DataFileReader::CopyLines(int count, DataFileWriter& copy) {
    State& s = *state_;
    int line = 0;
    while (line < count) {
        if (s.Position == s.Length)
            Refill(FileStep::ReadField);
        // Lines that already end in CR LF inside the buffer go over as they stand, in one piece.
        const std::size_t run = s.Position;
        std::size_t at = run;
        while (line < count) {
            const std::size_t end = s.Lines.FindLineEnd(at);
            if (!s.Lines.IsCrLf(end))
                break;
            at = end + 2;
            ++line;
        }
        copy.WriteCopiedLines(std::string_view(s.Buffer.get() + run, at - run));
        s.Position = at;
        if (line == count)
            break;
        // Any other line (across the buffer's end, a lone CR or LF, a Ctrl-Z, the file's end)
        // goes field by field, as ReadLine reads it.
        for (;;) {
            if (s.Position == s.Length) {
                Refill(FileStep::ReadField);
                if (s.Position == s.Length)
                    break;
            }
            const std::size_t end = s.Lines.FindLineEnd(s.Position);
            copy.WriteCopiedLines(std::string_view(s.Buffer.get() + s.Position, end - s.Position));
            s.Position = end;
            if (end < s.Length)
                break;
        }
        copy.EndLine();
        SkipLine();
        ++line;
    }
}

}  // namespace tw
