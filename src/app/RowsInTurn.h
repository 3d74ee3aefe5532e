// The rows of an export made in pieces on several threads, written in file order without
// holding any piece's rows whole: the piece whose turn it is writes as it goes, each other
// holds its rows up to a bound (HeldRows) and then waits for its turn. So what is held does not
// grow with the rows a piece gives, however many a record of damaged lines makes. Not responsible
// for the rows, nor for the order the pieces are read in.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>

#include "app/OutputFile.h"

namespace tw {

class RowsInTurn {
public:
    explicit RowsInTurn(OutputFile& output) : output_(output) {}

    // From the thread reading piece `piece` (counted from 0 in file order), with the rows it
    // holds: they are written, and `held` emptied, once they are many enough and it is the
    // piece's turn; a piece that holds too many waits for its turn.
    void Offer(std::size_t piece, std::string& held);

    // On the taking thread, piece `piece` in file order: the rows it still holds are written
    // and the next piece has its turn; after a piece that ends the file (`last`), the rows of
    // those after it are dropped.
    void Finish(std::size_t piece, const std::string& held, bool last);

    // Whether every write so far went well.
    bool Written();

private:
    OutputFile& output_;
    std::mutex mutex_;
    std::condition_variable turnChanged_;
    std::atomic<std::size_t> turn_ = 0;  // changed under mutex_, looked at without it
    bool ended_ = false;
    bool written_ = true;
};

}  // namespace tw
