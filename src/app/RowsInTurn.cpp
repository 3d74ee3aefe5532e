#include "app/RowsInTurn.h"

namespace tw {

namespace {

// Rows are written in runs of at least this size; a piece not in turn holds at most about
// HeldRows before it waits. The rows of a piece the program wrote take about as many bytes as
// its records (DatabasePieceSize), so such pieces are read all at once and never wait; only
// damage that makes far more rows than bytes (a long header repeated on many short lines)
// waits, and then holds no more than this.
constexpr std::size_t WrittenRun = 64 * 1024;
constexpr std::size_t HeldRows = 3 << 20;

}  // namespace

void RowsInTurn::Offer(std::size_t piece, std::string& held) {
    // A piece not in turn looks again only once it holds too much.
    if (held.size() < WrittenRun || (turn_ != piece && held.size() < HeldRows))
        return;
    std::unique_lock lock(mutex_);
    if (turn_ != piece && held.size() < HeldRows)
        return;
    turnChanged_.wait(lock, [&] { return turn_ == piece || ended_; });
    if (!ended_)
        written_ = output_.Write(held) && written_;
    held.clear();
}

void RowsInTurn::Finish(std::size_t piece, const std::string& held, bool last) {
    std::lock_guard lock(mutex_);
    written_ = output_.Write(held) && written_;
    turn_ = piece + 1;
    ended_ = ended_ || last;
    turnChanged_.notify_all();
}

bool RowsInTurn::Written() {
    std::lock_guard lock(mutex_);
    return written_;
}

}  // namespace tw
