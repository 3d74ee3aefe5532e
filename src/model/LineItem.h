// One invoice line as the seven texts the entry produced, and the ordered list that owns
// the lines of the current invoice. Drawing and storing live with the page and the files.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tw {

struct LineItem {
    std::string Quantity;
    std::string Code;
    std::string Description;
    std::string Price;
    std::string Tax;
    std::string Total;
    std::string EndMark;
    bool operator==(const LineItem&) const = default;
};

// Ordered and append-only: items are never removed or reordered while the list lives.
class LineItemList {
public:
    void Append(LineItem item) { items_.push_back(std::move(item)); }
    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const LineItem& operator[](std::size_t index) const { return items_[index]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<LineItem> items_;
};

}  // namespace tw
