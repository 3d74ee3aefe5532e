#include "datafiles/DataFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "datafiles/AtomicReplace.h"
#include "datafiles/Backup.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/PosixFile.h"
#include "datafiles/SafeAppend.h"

namespace tw {

namespace {

constexpr char CtrlZ = 26;
constexpr std::size_t BufferSize = 64 * 1024;
constexpr std::size_t NumberWordKept = 64;

bool IsLineStop(char c) {
    return c == '\r' || c == '\n' || c == CtrlZ;
}

// The first of [from, to) that ends a line or the file (CR, LF or Ctrl-Z). All three lie
// below 27, so sixteen characters at a time (or eight, without SSE2) are passed over while
// none of them is that low; in a chunk with low ones, only those are looked at.
std::size_t FindLineStop(const char* data, std::size_t from, std::size_t to) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i highestPassed = _mm_set1_epi8(26);
    while (to - i >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // A byte no higher than 26 is the smaller of itself and 26.
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(chunk, highestPassed), chunk);
        for (unsigned lows = static_cast<unsigned>(_mm_movemask_epi8(low)); lows != 0;
             lows &= lows - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(lows));
            if (IsLineStop(data[at]))
                return at;
        }
        i += 16;
    }
#endif
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t High = 0x8080808080808080ULL;
    while (to - i >= 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        // Some byte is below 27 (or has its high bit set, which the exact check sorts out).
        if (((word - 27 * Ones) | word) & High)
            break;
        i += 8;
    }
    while (i < to && !IsLineStop(data[i])) ++i;
    return i;
}

// An optional sign, digits, an optional point with digits, an optional exponent.
bool IsDecimalNumber(std::string_view word) {
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i;
        return i > start;
    };
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        ++i;
    if (!digits())
        return false;
    if (i < word.size() && word[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == word.size();
}

}  // namespace

struct DataFileReader::State {
    enum class Mode { Closed, Reading, Writing };
    Mode FileMode = Mode::Closed;
    int Descriptor = -1;

    // Reading: the bytes of [Position, Length) of Buffer are not yet taken; EndSeen once the
    // system reported the end or a Ctrl-Z was met.
    std::vector<char> Buffer;
    std::size_t Position = 0;
    std::size_t Length = 0;
    bool EndSeen = false;

    // Writing.
    std::string Pending;

    // What the open file is (device and inode, for the backups that must not share it).
    struct stat Opened {};

    // Appending: the length a failed append cuts the file back to; -1 when not appending.
    off_t AppendStart = -1;
    bool SyncOnClose = false;

    // Replacement: the scratch file being written, renamed over the data file on Close.
    bool Replacing = false;
    bool BackUpOld = false;
    AtomicReplace Replace;
};

DataFileReader::DataFileReader(Host& host) : host_(host), state_(std::make_unique<State>()) {}

DataFileReader::~DataFileReader() {
    Abandon();
}

void DataFileReader::Abandon() {
    if (state_->Replacing) {
        state_->Replace.Abandon();
        state_->Descriptor = -1;
    }
    if (state_->Descriptor >= 0) {
        if (state_->AppendStart >= 0)
            CutBackAppend(state_->Descriptor, state_->AppendStart);
        ::close(state_->Descriptor);
    }
    state_->Descriptor = -1;
    state_->AppendStart = -1;
    state_->SyncOnClose = false;
    state_->Replacing = false;
    state_->FileMode = State::Mode::Closed;
    state_->Pending.clear();
}

void DataFileReader::Fail(FileStep step, int systemError) {
    // Only the scratch copy of a replacement is removed and a failed append is cut back, so
    // every data file stays as it was.
    Abandon();
    RuntimeErrorStop(host_, step, systemError);
}

void DataFileReader::OpenChecked(const std::string& name, int flags, FileStep step) {
    if (state_->FileMode != State::Mode::Closed)
        Close();
    // Only a regular file is a data file: a pipe or a device in its place is refused at once,
    // never waited on nor read without end.
    FileDescriptor file;
    if (int error = OpenRegularFile(name, flags, file, state_->Opened); error != 0)
        Fail(step, error);
    state_->Descriptor = file.Release();
    state_->Position = state_->Length = 0;
    state_->EndSeen = false;
    state_->Pending.clear();
    state_->FileMode =
        (flags & O_ACCMODE) == O_RDONLY ? State::Mode::Reading : State::Mode::Writing;
}

void DataFileReader::OpenForReading(std::string_view name) {
    OpenChecked(ResolveDataFileName(name), O_RDONLY, FileStep::OpenForReading);
    state_->Buffer.resize(BufferSize);
}

void DataFileReader::CreateOrTruncate(std::string_view name) {
    OpenChecked(ResolveDataFileName(name), O_WRONLY | O_CREAT | O_TRUNC,
                FileStep::CreateOrTruncate);
}

void DataFileReader::OpenForAppending(std::string_view name) {
    const std::string resolved = ResolveDataFileName(name);
    OpenChecked(resolved, O_RDWR | O_APPEND, FileStep::OpenForAppending);
    // A backup left as this very file by a rewrite cut off before its rename would grow too.
    DropBackupsSharingFile(resolved, state_->Opened.st_dev, state_->Opened.st_ino);
    off_t length = 0;
    FileStep step = FileStep::AppendTrimRead;
    if (int error = PrepareAppend(state_->Descriptor, length, step); error != 0)
        Fail(step, error);
    state_->AppendStart = length;
}

void DataFileReader::CreateReplacement(std::string_view scratchName, std::string_view finalName) {
    if (state_->FileMode != State::Mode::Closed)
        Close();
    ReplaceFailure failure;
    if (!state_->Replace.Begin(scratchName, finalName, failure))
        Fail(failure.Step, failure.SystemError);
    state_->Descriptor = state_->Replace.Descriptor();
    state_->Replacing = true;
    state_->BackUpOld = false;
    state_->Pending.clear();
    state_->FileMode = State::Mode::Writing;
}

void DataFileReader::CommitReplacement(bool backUpOld) {
    state_->BackUpOld = backUpOld;
    Close();
}

void DataFileReader::CloseSynced() {
    state_->SyncOnClose = true;
    Close();
}

void DataFileReader::Refill(FileStep step) {
    State& s = *state_;
    if (s.EndSeen || s.FileMode != State::Mode::Reading) {
        s.EndSeen = true;
        return;
    }
    for (;;) {
        ssize_t n = ::read(s.Descriptor, s.Buffer.data(), s.Buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(step, errno);
        s.Position = 0;
        s.Length = static_cast<std::size_t>(n);
        if (n == 0)
            s.EndSeen = true;
        return;
    }
}

int DataFileReader::PeekChar() {
    State& s = *state_;
    if (s.Position == s.Length)
        Refill(FileStep::AtEnd);
    if (s.Position == s.Length)
        return -1;
    char c = s.Buffer[s.Position];
    if (c == CtrlZ) {
        s.EndSeen = true;
        s.Length = s.Position;
        return -1;
    }
    return static_cast<unsigned char>(c);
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
    std::size_t wanted = limit > 0 ? static_cast<std::size_t>(limit) : 0;
    while (field.size() < wanted) {
        if (s.Position == s.Length) {
            Refill(FileStep::ReadField);
            if (s.Position == s.Length)
                break;
        }
        std::size_t start = s.Position;
        std::size_t stop = s.Length;
        if (stop - start > wanted - field.size())
            stop = start + (wanted - field.size());
        std::size_t i = FindLineStop(s.Buffer.data(), start, stop);
        field.append(s.Buffer.data() + start, i - start);
        s.Position = i;
        if (i < stop) {
            if (s.Buffer[i] == CtrlZ) {
                s.EndSeen = true;
                s.Length = i;
            }
            break;
        }
    }
}

std::string DataFileReader::ReadWholeField() {
    return ReadField(std::numeric_limits<int>::max());
}

void DataFileReader::SkipLine() {
    State& s = *state_;
    for (;;) {
        if (s.Position == s.Length) {
            Refill(FileStep::SkipLine);
            if (s.Position == s.Length)
                return;
        }
        std::size_t i = s.Position;
        i = FindLineStop(s.Buffer.data(), i, s.Length);
        s.Position = i;
        if (i == s.Length)
            continue;
        if (s.Buffer[i] == CtrlZ) {
            s.EndSeen = true;
            s.Length = i;
            return;
        }
        char end = s.Buffer[i];
        ++s.Position;
        if (end == '\r') {
            if (s.Position == s.Length)
                Refill(FileStep::SkipLine);
            if (s.Position < s.Length && s.Buffer[s.Position] == '\n')
                ++s.Position;
        }
        return;
    }
}

std::string_view DataFileReader::ReadLine(std::string& spill, bool& ended) {
    State& s = *state_;
    ended = false;
    if (s.Position == s.Length)
        Refill(FileStep::ReadField);
    std::size_t end = FindLineStop(s.Buffer.data(), s.Position, s.Length);
    std::string_view line;
    if (end < s.Length) {
        line = std::string_view(s.Buffer.data() + s.Position, end - s.Position);
        s.Position = end;
    } else {
        // Across the buffer's end: field and line end as ReadField and SkipLine take them.
        ReadField(spill, std::numeric_limits<int>::max());
        line = spill;
    }
    if (s.Position < s.Length && s.Buffer[s.Position] != CtrlZ) {
        ended = true;
        const char stop = s.Buffer[s.Position++];
        if (stop == '\r') {
            if (s.Position == s.Length) {
                // The view must not lose its bytes to the refill that looks for the LF.
                if (line.data() != spill.data())
                    line = spill.assign(line);
                Refill(FileStep::SkipLine);
            }
            if (s.Position < s.Length && s.Buffer[s.Position] == '\n')
                ++s.Position;
        }
    } else if (s.Position < s.Length) {
        s.EndSeen = true;
        s.Length = s.Position;
    }
    return line;
}

int DataFileReader::PeekLineEquals(std::string_view text) const {
    const State& s = *state_;
    if (s.FileMode != State::Mode::Reading || s.Position >= s.Length)
        return -1;
    const std::size_t end = FindLineStop(s.Buffer.data(), s.Position, s.Length);
    if (end + 1 >= s.Length || s.Buffer[end] != '\r' || s.Buffer[end + 1] != '\n')
        return -1;
    return std::string_view(s.Buffer.data() + s.Position, end - s.Position) == text ? 1 : 0;
}

void DataFileReader::CopyLines(int count, DataFileReader& copy) {
    State& s = *state_;
    std::string& out = copy.state_->Pending;
    int line = 0;
    while (line < count) {
        if (s.Position == s.Length)
            Refill(FileStep::ReadField);
        // Lines that already end in CR LF inside the buffer go over as they stand, in one piece.
        const std::size_t run = s.Position;
        std::size_t i = run;
        while (line < count) {
            const std::size_t end = FindLineStop(s.Buffer.data(), i, s.Length);
            if (end + 1 >= s.Length || s.Buffer[end] != '\r' || s.Buffer[end + 1] != '\n')
                break;
            i = end + 2;
            ++line;
        }
        out.append(s.Buffer.data() + run, i - run);
        s.Position = i;
        if (line == count)
            break;
        // Any other line (across the buffer's end, a lone CR or LF, a Ctrl-Z, the file's end)
        // goes field by field, as ReadWholeField and SkipLine read it.
        for (;;) {
            if (s.Position == s.Length) {
                Refill(FileStep::ReadField);
                if (s.Position == s.Length)
                    break;
            }
            const std::size_t end = FindLineStop(s.Buffer.data(), s.Position, s.Length);
            out.append(s.Buffer.data() + s.Position, end - s.Position);
            s.Position = end;
            if (end < s.Length)
                break;
        }
        copy.EndLine();
        SkipLine();
        ++line;
    }
    if (out.size() >= BufferSize)
        copy.Flush(FileStep::EndLine);
}

bool DataFileReader::ReadNumber(double& value) {
    State& s = *state_;
    value = 0;
    for (;;) {
        if (s.Position == s.Length)
            Refill(FileStep::ReadNumber);
        if (s.Position == s.Length)
            return true;
        char c = s.Buffer[s.Position];
        if (c == CtrlZ) {
            s.EndSeen = true;
            s.Length = s.Position;
            return true;
        }
        if (static_cast<unsigned char>(c) > 32)
            break;
        ++s.Position;
    }
    std::string word;
    for (;;) {
        if (s.Position == s.Length)
            Refill(FileStep::ReadNumber);
        if (s.Position == s.Length)
            break;
        char c = s.Buffer[s.Position];
        if (static_cast<unsigned char>(c) <= 32)
            break;  // Ctrl-Z included
        if (word.size() < NumberWordKept)
            word.push_back(c);
        ++s.Position;
    }
    if (!IsDecimalNumber(word))
        return false;
    std::string_view digits = word;
    if (digits.front() == '+')
        digits.remove_prefix(1);
    double parsed = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;
    value = parsed;
    return true;
}

void DataFileReader::Flush(FileStep step) {
    State& s = *state_;
    std::size_t done = 0;
    while (done < s.Pending.size()) {
        ssize_t n = ::write(s.Descriptor, s.Pending.data() + done, s.Pending.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(step, errno);
        if (n == 0)
            Fail(step, ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    s.Pending.clear();
}

void DataFileReader::Put(std::string_view text, FileStep step) {
    state_->Pending.append(text);
    if (state_->Pending.size() >= BufferSize)
        Flush(step);
}

void DataFileReader::WriteField(std::string_view text, int width) {
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        state_->Pending.append(static_cast<std::size_t>(width) - text.size(), ' ');
    }
    Put(text, FileStep::WriteField);
}

void DataFileReader::EndLine() {
    Put("\r\n", FileStep::EndLine);
}

void DataFileReader::WriteInteger(std::int64_t value, int width) {
    std::string text = std::to_string(value);
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        state_->Pending.append(static_cast<std::size_t>(width) - text.size(), ' ');
    }
    Put(text, FileStep::WriteInteger);
}

void DataFileReader::Close() {
    State& s = *state_;
    if (s.FileMode == State::Mode::Closed)
        return;
    if (!s.Replacing) {
        if (s.FileMode == State::Mode::Writing)
            Flush(FileStep::CloseFlush);
        const bool synced = s.SyncOnClose;
        if (synced && ::fsync(s.Descriptor) != 0)
            Fail(FileStep::AppendSync, errno);
        int descriptor = s.Descriptor;
        s.Descriptor = -1;
        s.AppendStart = -1;
        s.SyncOnClose = false;
        s.FileMode = State::Mode::Closed;
        // After a successful sync the records are on the disk: an error the close reports
        // then (a late one of a file system that the sync already answered) changes nothing,
        // and stopping would make the user post again what is posted.
        if (::close(descriptor) != 0 && !synced)
            Fail(FileStep::CloseHandle, errno);
        return;
    }
    Flush(FileStep::ReplaceFlush);
    ReplaceFailure failure;
    const bool done = s.Replace.Finish(s.BackUpOld, failure);
    s.Descriptor = -1;
    s.Replacing = false;
    s.FileMode = State::Mode::Closed;
    if (!done)
        Fail(failure.Step, failure.SystemError);
}

}  // namespace tw
