// The invoice database "win_f6.pas" read in large pieces on several threads at once, for the
// books modes over a large shop. A piece begins only at a marker line that cannot be a header
// line: a line that begins with "*" when none of the four lines before it does. So each piece
// reads, with PostedInvoiceReader, as the very records the whole file gives, its lines counted
// from 1; the caller adds the lines of the pieces before. Not responsible for what is made of
// the records, nor for the order of anything but the pieces' results.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <vector>

#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "platform/Host.h"

namespace tw {

struct DatabasePiece {
    long long Start = 0;    // the byte it begins at
    long long Length = -1;  // -1 for the last: to the end of the file, however long it is then
};

// A piece of about this many bytes keeps a thread busy long enough to pay for it, and the
// results of all pieces in work at once small.
inline constexpr std::size_t DatabasePieceSize = 2 << 20;

// The pieces of "win_f6.pas", each of at least `pieceSize` bytes but the last, in file order:
// one piece for a small file, for a file without a safe place to cut or for one that cannot be
// looked at (its reader then meets the fault).
std::vector<DatabasePiece> CutInvoiceDatabase(std::size_t pieceSize = DatabasePieceSize);

// How many pieces are read at once.
std::size_t PieceThreads();

// `read(piece, reader)` for every piece, with a reader open on the piece, some at once on threads
// of their own; then `take(result)` with each result in file order on the calling thread, as
// soon as it and those before it are done. At most PieceThreads() pieces are in work or waiting
// to be taken at a time. A piece whose reader met a Ctrl-Z ends the file: no result after it is
// taken. A failure (an exception) in a piece goes on after the pieces before it are taken.
template <class Result, class Read, class Take>
void ReadInPieces(Host& host, const std::vector<DatabasePiece>& pieces, Read read, Take take) {
    struct Done {
        Result Value;
        bool CtrlZ = false;
    };
    auto one = [&](const DatabasePiece& piece) {
        DataFileReader reader(host);
        reader.OpenPieceForReading(InvoiceDatabaseFileName, piece.Start, piece.Length);
        Done done{read(piece, reader), false};
        done.CtrlZ = reader.MetCtrlZ();
        reader.Close();
        return done;
    };
    if (pieces.size() == 1) {
        Done done = one(pieces.front());
        take(done.Value);
        return;
    }
    std::deque<std::future<Done>> working;
    std::size_t next = 0;
    auto start = [&] {
        for (; next < pieces.size() && working.size() < PieceThreads(); ++next)
            working.push_back(std::async(std::launch::async, one, std::cref(pieces[next])));
    };
    start();
    while (!working.empty()) {
        Done done = working.front().get();
        working.pop_front();
        take(done.Value);
        if (done.CtrlZ)
            return;  // the pieces still in work end with `working`
        start();
    }
}

}  // namespace tw
