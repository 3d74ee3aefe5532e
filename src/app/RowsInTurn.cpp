#include "app/RowsInTurn.h"

namespace tw {

namespace {

// Rows are written in runs of at least this size; a piece not in turn holds at most about
// HeldRows before it waits.
constexpr std::size_t WrittenRun = 64 * 1024;
constexpr std::size_t HeldRows = 1 << 20;

}  // namespace

void RowsInTurn::Offer(std::size_t piece, std::string& held) {
    if (held.size() < WrittenRun)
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
