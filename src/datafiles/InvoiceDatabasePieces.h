// The invoice database "win_f6.pas" read in large pieces on several threads at once, for the
// books modes over a large shop. A piece begins only at a marker line that cannot be a header
// line: a line that begins with "*" when none of the four lines before it does. So each piece
// reads, with PostedInvoiceReader, as the very records the whole file gives, its lines counted
// from 1; the caller adds the lines of the pieces before. Not responsible for what is made of
// the records, nor for the order of anything but the pieces' results.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "platform/Host.h"

namespace tw {

struct DatabasePiece {
    long long Start = 0;  // the byte it begins at
    long long Length = 0;
};

// A piece of about this many bytes keeps a thread busy long enough to pay for it, and the
// results of all pieces in work at once small.
inline constexpr std::size_t DatabasePieceSize = 8 << 20;

// The pieces of "win_f6.pas", each of at least `pieceSize` bytes but the last, in file order:
// one piece for a small file, for a file without a safe place to cut or for one that cannot be
// looked at (its reader then meets the fault).
std::vector<DatabasePiece> CutInvoiceDatabase(std::size_t pieceSize = DatabasePieceSize);

// How many pieces are read at once.
std::size_t PieceThreads();

// `read(piece, reader)` for every piece, with a reader open on the piece, some at once on threads
// of their own; then `take(result)` with each result in file order on the calling thread. At
// most PieceThreads() results are held at a time. A piece whose reader met a Ctrl-Z ends the
// file: no result after it is taken. A failure (an exception) in a piece goes on after the
// pieces before it are taken.
template <class Result, class Read, class Take>
void ReadInPieces(Host& host, const std::vector<DatabasePiece>& pieces, Read read, Take take) {
    const std::size_t threads = PieceThreads();
    for (std::size_t first = 0; first < pieces.size(); first += threads) {
        const std::size_t count = std::min(threads, pieces.size() - first);
        std::vector<Result> results(count);
        std::vector<char> ctrlZ(count, 0);
        std::vector<std::exception_ptr> failures(count);
        auto one = [&](std::size_t i) {
            try {
                DataFileReader reader(host);
                reader.OpenPieceForReading(InvoiceDatabaseFileName, pieces[first + i].Start,
                                           pieces[first + i].Length);
                results[i] = read(pieces[first + i], reader);
                ctrlZ[i] = reader.MetCtrlZ();
                reader.Close();
            } catch (...) {
                failures[i] = std::current_exception();
            }
        };
        std::vector<std::thread> workers;
        for (std::size_t i = 1; i < count; ++i) workers.emplace_back(one, i);
        one(0);
        for (std::thread& worker : workers) worker.join();
        for (std::size_t i = 0; i < count; ++i) {
            if (failures[i])
                std::rethrow_exception(failures[i]);
            take(results[i]);
            if (ctrlZ[i])
                return;
        }
    }
}

}  // namespace tw
