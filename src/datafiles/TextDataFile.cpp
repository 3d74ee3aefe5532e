/*
 * Reads and writes line-based text files through raw descriptors and a 64 KiB buffer, with Ctrl-Z
 * as the end of the data. Reading moves Position towards Length and calls Refill when they meet;
 * writing gathers text in Pending until Flush sends it out. A file must be opened first, and
 * writing must end with Close, because the destructor drops what is still pending. A replacement
 * takes its final name only inside Close. Errors from reading, writing, syncing and renaming go to
 * Fail, which abandons the file and does not return. The record functions at the end build on
 * these steps, taking a record as a fixed number of lines with the key first.
 */
#include "datafiles/TextDataFile.h"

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

#include "datafiles/DataFileNames.h"

namespace tw {

namespace {

constexpr char CtrlZ = 26;
constexpr std::size_t BufferSize = 64 * 1024;
// Only the last 128 bytes are searched for an end mark before appending. A Ctrl-Z further up
// stays, and readers still stop there.
constexpr std::size_t AppendTrimWindow = 128;
constexpr std::size_t NumberWordKept = 64;

// The first of [from, to) that ends a line or the file (CR, LF or Ctrl-Z). All three lie
// below 27, so sixteen characters at a time (or eight, without SSE2) are passed over while
// none of them is that low.
std::size_t FindLineStop(const char* data, std::size_t from, std::size_t to) {
    // Needs from <= to, since the unsigned to - i would wrap otherwise. The result is `to` when no
    // stop was found.
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i highestPassed = _mm_set1_epi8(26);
    while (to - i >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // A byte no higher than 26 is the smaller of itself and 26.
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(chunk, highestPassed), chunk);
        // A tab (9) also breaks out here although it ends nothing. That costs only speed: the byte
        // loop below decides what is a real stop.
        if (_mm_movemask_epi8(low) != 0)
            break;
        i += 16;
    }
#endif
    // Subtracting 27 from each byte sets the high bit where the byte was smaller: 13 - 27 wraps to
    // 242, while 65 - 27 gives 38. A borrow can spoil the byte above, but it arises only when a
    // lower byte is already under 27, so the loop breaks rightly anyway.
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t High = 0x8080808080808080ULL;
    while (to - i >= 8) {
        std::uint64_t word;
        // memcpy because data + i need not be aligned for a 64-bit read.
        std::memcpy(&word, data + i, 8);
        // Some byte is below 27 (or has its high bit set, which the exact check sorts out).
        if (((word - 27 * Ones) | word) & High)
            break;
        i += 8;
    }
    // The exact check, also for the last few bytes that do not fill a word. Bytes of 128 and more,
    // which stopped the loop above, are passed over here.
    for (; i < to; ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n' || c == CtrlZ)
            break;
    }
    return i;
}

// An optional sign, digits, an optional point with digits, an optional exponent.
bool IsDecimalNumber(std::string_view word) {
    std::size_t i = 0;
    // Moves i past a run of digits and tells whether there was at least one. So "5." and ".5" are
    // refused, and "1.5e3" is accepted.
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
    // Anything left over makes the word no number, as in "12x".
    return i == word.size();
}

}  // namespace

// What one open file holds between calls. Descriptor is -1 whenever no descriptor is owned, which
// keeps Abandon from closing one twice.
struct TextDataFile::State {
    enum class Mode { Closed, Reading, Writing };
    Mode FileMode = Mode::Closed;
    int Descriptor = -1;

    // Reading: the bytes of [Position, Length) of Buffer are not yet taken; EndSeen once the
    // system reported the end or a Ctrl-Z was met.
    std::vector<char> Buffer;
    // Position <= Length holds at all times. On meeting a Ctrl-Z the readers pull Length back to
    // it, so the bytes behind it are out of reach.
    std::size_t Position = 0;
    std::size_t Length = 0;
    bool EndSeen = false;

    // Writing.
    std::string Pending;

    // Replacement: the scratch file being written and the name it is renamed to.
    bool Replacing = false;
    // Meaningful only while Replacing is true; Abandon removes this file then.
    std::string ScratchName;
    std::string FinalName;
};

// The host is kept by reference and must outlive this object.
TextDataFile::TextDataFile(Host& host) : host_(host), state_(std::make_unique<State>()) {}

TextDataFile::~TextDataFile() {
    Abandon();
}

// Shared by the destructor and Fail, and harmless on a closed file. A replacement not yet renamed
// loses its scratch file here, and the final name is not touched.
void TextDataFile::Abandon() {
    if (state_->Descriptor >= 0)
        ::close(state_->Descriptor);
    if (state_->Replacing)
        ::unlink(state_->ScratchName.c_str());
    state_->Descriptor = -1;
    state_->Replacing = false;
    state_->FileMode = State::Mode::Closed;
    state_->Pending.clear();
}

void TextDataFile::Fail(FileStep step, int systemError) {
    // Only the scratch copy of a replacement is removed; every data file stays as it was.
    Abandon();
    // Does not return, so the cleanup has to come before it. systemError was passed by value, so
    // the close and unlink in Abandon cannot change the reported error.
    RuntimeErrorStop(host_, step, systemError);
}

void TextDataFile::OpenChecked(const std::string& name, int flags, FileStep step) {
    // Reusing the object closes the earlier file with the full checks, which also commits a
    // replacement that was still being written.
    if (state_->FileMode != State::Mode::Closed)
        Close();
    int descriptor = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
    if (descriptor < 0)
        Fail(step, errno);
    // Stored before the checks below, so that Fail closes the descriptor if one of them stops.
    state_->Descriptor = descriptor;
    struct stat info;
    if (::fstat(descriptor, &info) != 0)
        Fail(step, errno);
    // Opening a directory for reading succeeds on POSIX systems, so it is refused here, before the
    // first read.
    if (S_ISDIR(info.st_mode))
        Fail(step, EISDIR);
    state_->Position = state_->Length = 0;
    state_->EndSeen = false;
    state_->Pending.clear();
    state_->FileMode =
        (flags & O_ACCMODE) == O_RDONLY ? State::Mode::Reading : State::Mode::Writing;
}

void TextDataFile::OpenForReading(std::string_view name) {
    OpenChecked(ResolveDataFileName(name), O_RDONLY, FileStep::OpenForReading);
    // Refill asks for as many bytes as the buffer holds. With an empty buffer read would return 0,
    // and that would pass for the end of the file.
    state_->Buffer.resize(BufferSize);
}

void TextDataFile::CreateOrTruncate(std::string_view name) {
    OpenChecked(ResolveDataFileName(name), O_WRONLY | O_CREAT | O_TRUNC,
                FileStep::CreateOrTruncate);
}

void TextDataFile::OpenForAppending(std::string_view name) {
    // Without O_CREAT a missing file is an error. Reading is needed as well as writing, because
    // the tail is examined first.
    OpenChecked(ResolveDataFileName(name), O_RDWR | O_APPEND, FileStep::OpenForAppending);
    // A Ctrl-Z near the end (an editor's end mark) would hide everything appended after it.
    int descriptor = state_->Descriptor;
    struct stat info;
    if (::fstat(descriptor, &info) != 0)
        Fail(FileStep::AppendTrimRead, errno);
    auto size = static_cast<std::size_t>(info.st_size);
    // With 1000 bytes the window is 128 and starts at offset 872; a Ctrl-Z at tail[100] cuts the
    // file to 972 bytes. A file shorter than the window is searched whole.
    std::size_t window = size < AppendTrimWindow ? size : AppendTrimWindow;
    char tail[AppendTrimWindow];
    std::size_t got = 0;
    while (got < window) {
        ssize_t n =
            ::pread(descriptor, tail + got, window - got, static_cast<off_t>(size - window + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(FileStep::AppendTrimRead, errno);
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // Searched forwards, so the cut falls at the first mark in the window and drops whatever stood
    // after it. O_APPEND then writes at the new end.
    for (std::size_t i = 0; i < got; ++i) {
        if (tail[i] == CtrlZ) {
            if (::ftruncate(descriptor, static_cast<off_t>(size - window + i)) != 0) {
                Fail(FileStep::AppendTrimCut, errno);
            }
            break;
        }
    }
}

void TextDataFile::CreateReplacement(std::string_view scratchName, std::string_view finalName) {
    if (state_->FileMode != State::Mode::Closed)
        Close();
    std::string finalResolved = ResolveDataFileName(finalName);
    std::string scratchResolved = ResolveDataFileName(scratchName);
    OpenChecked(scratchResolved, O_WRONLY | O_CREAT | O_TRUNC, FileStep::CreateScratch);
    // Set only once the scratch file is open: if opening fails, Abandon has no scratch file to
    // remove.
    state_->Replacing = true;
    state_->ScratchName = scratchResolved;
    state_->FinalName = finalResolved;
    // The new file keeps the permissions of the one it replaces.
    struct stat info;
    // A final file that does not exist yet is no error; the scratch file then keeps the mode it
    // has.
    if (::stat(finalResolved.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        if (::fchmod(state_->Descriptor, info.st_mode & 07777) != 0) {
            Fail(FileStep::CreateScratch, errno);
        }
    }
}

void TextDataFile::CommitReplacement() {
    Close();
}

// Called only when Position equals Length, since it overwrites the buffer. Callers compare the two
// again afterwards: still equal means the end. A file not open for reading also looks ended.
void TextDataFile::Refill(FileStep step) {
    State& s = *state_;
    if (s.EndSeen || s.FileMode != State::Mode::Reading) {
        s.EndSeen = true;
        return;
    }
    for (;;) {
        ssize_t n = ::read(s.Descriptor, s.Buffer.data(), s.Buffer.size());
        // A signal interrupted the call before anything was read, so it is simply repeated.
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

int TextDataFile::PeekChar() {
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
    // The cast keeps byte 255 apart from the -1 that means the end.
    return static_cast<unsigned char>(c);
}

bool TextDataFile::AtEnd() {
    // Not a mere flag test: it may read from the file, and can therefore stop the program like any
    // other read.
    return PeekChar() < 0;
}

std::string TextDataFile::ReadField(int limit) {
    std::string field;
    ReadField(field, limit);
    return field;
}

// Stops before the line end without taking it, so SkipLine must follow to reach the next line.
// With limit 3, "abcdef" gives "abc", and SkipLine then passes over "def". A limit of 0 or less
// gives an empty field and takes nothing.
void TextDataFile::ReadField(std::string& field, int limit) {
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
        // A real line stop was found. Otherwise the buffer or the limit ran out, and the loop
        // condition decides whether to go on.
        if (i < stop) {
            if (s.Buffer[i] == CtrlZ) {
                s.EndSeen = true;
                s.Length = i;
            }
            break;
        }
    }
}

std::string TextDataFile::ReadWholeField() {
    return ReadField(std::numeric_limits<int>::max());
}

void TextDataFile::SkipLine() {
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
        // No line end in this buffer, so the loop refills and goes on searching.
        if (i == s.Length)
            continue;
        if (s.Buffer[i] == CtrlZ) {
            s.EndSeen = true;
            s.Length = i;
            return;
        }
        char end = s.Buffer[i];
        ++s.Position;
        // CR LF counts as one line end even when the LF is the first byte of the next buffer,
        // hence the refill before looking for it.
        if (end == '\r') {
            if (s.Position == s.Length)
                Refill(FileStep::SkipLine);
            if (s.Position < s.Length && s.Buffer[s.Position] == '\n')
                ++s.Position;
        }
        return;
    }
}

std::string_view TextDataFile::ReadLine(std::string& spill, bool& ended) {
    State& s = *state_;
    ended = false;
    if (s.Position == s.Length)
        Refill(FileStep::ReadField);
    // At the end of the file this finds nothing and ReadField yields an empty spill. An empty line
    // with `ended` false therefore means that nothing was left.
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
        // Reached only when the line was taken straight from the buffer; ReadField has already
        // pulled Length back in the other case.
        s.EndSeen = true;
        s.Length = s.Position;
    }
    return line;
}

int TextDataFile::PeekLineEquals(std::string_view text) const {
    const State& s = *state_;
    if (s.FileMode != State::Mode::Reading || s.Position >= s.Length)
        return -1;
    const std::size_t end = FindLineStop(s.Buffer.data(), s.Position, s.Length);
    // Both bytes of the line end must be in the buffer. A lone CR or LF or a Ctrl-Z also gives -1,
    // and the caller falls back to ReadField.
    if (end + 1 >= s.Length || s.Buffer[end] != '\r' || s.Buffer[end + 1] != '\n')
        return -1;
    return std::string_view(s.Buffer.data() + s.Position, end - s.Position) == text ? 1 : 0;
}

void TextDataFile::CopyLines(int count, TextDataFile& copy) {
    State& s = *state_;
    // Written into directly, past the size check in Put, so one call may take Pending beyond
    // BufferSize before the check at the end.
    std::string& out = copy.state_->Pending;
    int line = 0;
    while (line < count) {
        if (s.Position == s.Length)
            Refill(FileStep::ReadField);
        // Lines that already end in CR LF inside the buffer go over as they stand, in one piece.
        const std::size_t run = s.Position;
        // With "a CR LF b CR LF c" in the buffer and a count of 3, i passes the first two lines,
        // which are appended as one block of six bytes; "c" is left to the slower path.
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
        // A lone CR or LF thus becomes CR LF in the copy. Past the end of the source this still
        // writes an empty line, so the copy gets `count` lines in any case.
        copy.EndLine();
        SkipLine();
        ++line;
    }
    if (out.size() >= BufferSize)
        copy.Flush(FileStep::EndLine);
}

bool TextDataFile::ReadNumber(double& value) {
    State& s = *state_;
    value = 0;
    for (;;) {
        if (s.Position == s.Length)
            Refill(FileStep::ReadNumber);
        if (s.Position == s.Length)
            return true;
        char c = s.Buffer[s.Position];
        // Must be tested before the blank check: Ctrl-Z is 26 and would be skipped as a blank.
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
        // A longer word is still consumed to its end, but only its first 64 characters are kept.
        if (word.size() < NumberWordKept)
            word.push_back(c);
        ++s.Position;
    }
    if (!IsDecimalNumber(word))
        return false;
    std::string_view digits = word;
    // std::from_chars takes a leading minus but not a plus.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    double parsed = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    // A number too large for a double, such as "1e999", ends here, and value stays 0.
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;
    value = parsed;
    return true;
}

void TextDataFile::Flush(FileStep step) {
    State& s = *state_;
    std::size_t done = 0;
    // write may take only part of the text, so each round goes on from what is already out.
    while (done < s.Pending.size()) {
        ssize_t n = ::write(s.Descriptor, s.Pending.data() + done, s.Pending.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(step, errno);
        // Without this a write that takes nothing would repeat forever; it is reported as a full
        // disk.
        if (n == 0)
            Fail(step, ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    s.Pending.clear();
}

void TextDataFile::Put(std::string_view text, FileStep step) {
    state_->Pending.append(text);
    if (state_->Pending.size() >= BufferSize)
        Flush(step);
}

void TextDataFile::WriteField(std::string_view text, int width) {
    // Padding goes in front, so text is right-aligned: "42" in width 6 gets four blanks. Text
    // wider than the field is written whole.
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        state_->Pending.append(static_cast<std::size_t>(width) - text.size(), ' ');
    }
    Put(text, FileStep::WriteField);
}

void TextDataFile::EndLine() {
    Put("\r\n", FileStep::EndLine);
}

void TextDataFile::WriteInteger(std::int64_t value, int width) {
    std::string text = std::to_string(value);
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        state_->Pending.append(static_cast<std::size_t>(width) - text.size(), ' ');
    }
    Put(text, FileStep::WriteInteger);
}

void TextDataFile::Close() {
    State& s = *state_;
    // A second Close does nothing.
    if (s.FileMode == State::Mode::Closed)
        return;
    if (!s.Replacing) {
        if (s.FileMode == State::Mode::Writing)
            Flush(FileStep::CloseFlush);
        int descriptor = s.Descriptor;
        // Cleared before closing, so that Fail does not close the same number again if close
        // reports an error.
        s.Descriptor = -1;
        s.FileMode = State::Mode::Closed;
        if (::close(descriptor) != 0)
            Fail(FileStep::CloseHandle, errno);
        return;
    }
    // The scratch file must be complete on the disk before it takes the data file's name,
    // and the rename itself on the disk before the command goes on.
    Flush(FileStep::ReplaceFlush);
    if (::fsync(s.Descriptor) != 0)
        Fail(FileStep::ReplaceSync, errno);
    int descriptor = s.Descriptor;
    s.Descriptor = -1;
    if (::close(descriptor) != 0)
        Fail(FileStep::ReplaceClose, errno);
    if (::rename(s.ScratchName.c_str(), s.FinalName.c_str()) != 0) {
        Fail(FileStep::ReplaceRename, errno);
    }
    // The scratch name is gone after the rename, so a later failure must not try to remove it. If
    // the rename itself fails, Replacing is still true and the scratch file is removed.
    s.Replacing = false;
    s.FileMode = State::Mode::Closed;
    int directory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        Fail(FileStep::ReplaceSyncDirectory, errno);
    int synced = ::fsync(directory);
    // Saved because the close that follows may change errno.
    int syncError = errno;
    ::close(directory);
    // Some file systems cannot sync a directory at all; the rename stands regardless.
    if (synced != 0 && syncError != EINVAL && syncError != EROFS) {
        // Stops the program although the new contents already bear the final name.
        Fail(FileStep::ReplaceSyncDirectory, syncError);
    }
}

// Lines missing at the end of the file come back as empty strings, and text beyond the default
// limit is skipped.
void ReadRecord(TextDataFile& file, std::initializer_list<std::string*> fields) {
    for (std::string* field : fields) {
        file.ReadField(*field);
        file.SkipLine();
    }
}

void AppendRecord(Host& host, std::string_view fileName,
                  std::initializer_list<const std::string*> fields) {
    TextDataFile file(host);
    file.OpenForAppending(fileName);
    for (const std::string* field : fields) {
        file.WriteField(*field);
        file.EndLine();
    }
    // Needed for the record to reach the file: the destructor would discard it unwritten.
    file.Close();
}

std::vector<std::string> ListFirstFields(Host& host, std::string_view fileName, int linesPerRecord,
                                         int firstFieldLimit) {
    std::vector<std::string> firsts;
    TextDataFile file(host);
    file.OpenForReading(fileName);
    // The end is tested after the body, so an empty file gives a list with one empty string.
    do {
        firsts.push_back(file.ReadField(firstFieldLimit));
        file.SkipLine();
        for (int line = 1; line < linesPerRecord; ++line) {
            file.ReadField();
            file.SkipLine();
        }
    } while (!file.AtEnd());
    file.Close();
    return firsts;
}

void RemoveRecordsByKey(Host& host, std::string_view fileName, int linesPerRecord,
                        std::string_view key) {
    // With an empty new record the rewrite appends nothing, which leaves plain removal.
    ReplaceRecordsByKey(host, fileName, linesPerRecord, key, {});
}

void ReplaceRecordsByKey(Host& host, std::string_view fileName, int linesPerRecord,
                         std::string_view key, const std::vector<std::string>& newRecord) {
    TextDataFile source(host);
    // Opened before the scratch file is created, so a missing data file stops the program without
    // leaving one behind.
    source.OpenForReading(fileName);
    TextDataFile copy(host);
    copy.CreateReplacement(ScratchFileName, fileName);
    const int lines = linesPerRecord > 0 ? linesPerRecord : 1;
    std::string first;
    do {
        // Most records are kept and lie whole in the buffer: they go over line by line as they
        // stand, without their key being taken out first.
        if (source.PeekLineEquals(key) == 0) {
            // The peek consumed nothing, so the key line is copied along with the rest. The
            // continue still runs the end test of the loop.
            source.CopyLines(lines, copy);
            continue;
        }
        // Kept records are copied whole: the read limit is for lookups and listings only.
        source.ReadField(first, std::numeric_limits<int>::max());
        source.SkipLine();
        // Every record with this key is left out, duplicates included. For the others the first
        // line is already written, so lines - 1 remain to be copied.
        if (first != key) {
            copy.WriteField(first);
            copy.EndLine();
            source.CopyLines(lines - 1, copy);
        } else {
            for (int line = 1; line < lines; ++line) source.SkipLine();
        }
    } while (!source.AtEnd());
    source.Close();
    // The new record goes last whatever place the old one had, and is added even when no record
    // had the key.
    for (const std::string& field : newRecord) {
        copy.WriteField(field);
        copy.EndLine();
    }
    // Up to here the data file is unchanged; the rename inside this call swaps in the copy.
    copy.CommitReplacement();
}

}  // namespace tw
