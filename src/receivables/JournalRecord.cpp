/*
 * Turns one journal record into its lines of text and such lines back into a record. Reading goes
 * through a single FieldWalk: ReadJournalFields takes the four fields common to all kinds, then
 * ReadKindFields takes those of the record's own kind, and the first fault found comes back as a
 * sentence, with an empty string meaning success. JournalRecordText lists the fields in the same
 * order and runs them through ReadJournalFields before it gives out any text. A change to the
 * fields of a kind must therefore be made on both sides, or records of that kind can no longer be
 * written.
 */
#include "receivables/JournalRecord.h"

#include <algorithm>

namespace tw {

namespace {

// Indexed by the value of JournalKind in both directions, by KindWord and by KindOfWord, so the
// words must keep the order of the enumerators. These words stand in the journal itself, so
// changing one makes the records already written with it unreadable.
constexpr std::string_view KindWords[] = {"opening", "posting",  "payment", "credit",
                                          "refund",  "writeoff", "void",    "cleared"};

// The fields of an opening's invoice, and the most allocations or invoices a count may name:
// more than any shop holds, so that a damaged count never asks for room it cannot have.
constexpr std::size_t OpeningInvoiceFields = 5;
constexpr std::int64_t LargestCount = 100'000'000;

// A whole number of plain digits, not above `largest`.
bool ReadCount(std::string_view text, std::int64_t largest, std::int64_t& value) {
    // Eighteen digits stay below 10^18, which fits in 64 bits, so the loop below cannot overflow.
    // Leading zeros count towards the eighteen.
    if (!IsPlainDigits(text) || text.size() > 18)
        return false;
    std::int64_t read = 0;
    for (char c : text) read = read * 10 + (c - '0');
    if (read > largest)
        return false;
    // Set only on success; after a refusal the caller's value is as it was.
    value = read;
    return true;
}

// "1234.00" or, where `negative` allows it, "-12.50": digits, a point and two digits.
bool ReadJournalAmount(std::string_view text, bool negative, Amount& value) {
    // The shape is checked on the text without its sign, while ReadAmount gets the whole text, so
    // the sign reaches the value. With "-12.50" the rest is "12.50": the point is at 2 and the
    // size 5 is 2 + 3. "12.5" has size 4 and is refused, as is anything with more than twelve
    // digits before the point.
    std::string_view digits = text;
    if (negative && digits.starts_with('-'))
        digits.remove_prefix(1);
    const std::size_t point = digits.find('.');
    if (point == std::string_view::npos || point == 0 || point > 12 || digits.size() != point + 3 ||
        !IsPlainDigits(digits.substr(0, point)) || !IsPlainDigits(digits.substr(point + 1))) {
        return false;
    }
    return ReadAmount(text, value);
}

bool IsMethod(std::string_view word) {
    return std::find(std::begin(PaymentMethods), std::end(PaymentMethods), word) !=
           std::end(PaymentMethods);
}

// Walks the fields of one record, telling where they end too soon or do not read.
class FieldWalk {
public:
    // Keeps a reference, and Next gives pointers into the same vector, so the fields must outlive
    // the walk and stay unchanged during it.
    explicit FieldWalk(const std::vector<std::string>& fields) : fields_(fields) {}

    // The next field, or nothing once they are used up (needMore is then set).
    const std::string* Next() {
        // Running out is kept apart from a fault in a field: it is how a caller tells a record
        // that was cut off from one that is damaged.
        if (at_ >= fields_.size()) {
            needMore_ = true;
            return nullptr;
        }
        return &fields_[at_++];
    }
    std::size_t At() const { return at_; }
    bool NeedMore() const { return needMore_; }
    // `text`, a fault of `field` (one that Next gave).
    std::string Blame(const std::string* field, std::string text) {
        // The index is the distance from the first field, so no position has to be passed along
        // with each pointer.
        blamed_ = static_cast<std::size_t>(field - fields_.data());
        return text;
    }
    // The field at fault: the one blamed, else the last one taken.
    std::size_t Blamed() const { return blamed_ ? *blamed_ : (at_ == 0 ? 0 : at_ - 1); }

private:
    const std::vector<std::string>& fields_;
    std::size_t at_ = 0;
    bool needMore_ = false;
    // Optional because 0 is a real answer: the kind is field 0 and can be the one blamed.
    std::optional<std::size_t> blamed_;
};

// The count of invoices that a payment, a credit or the opening names next.
std::string ReadInvoiceCount(FieldWalk& walk, std::int64_t& n) {
    const std::string* count = walk.Next();
    if (count == nullptr)
        return "the record ends before its count of invoices";
    if (!ReadCount(*count, LargestCount, n))
        return walk.Blame(count, "the count of invoices \"" + *count + "\" is no number");
    return {};
}

// Needs Kind and Total to be set already, since the sum of the allocations is judged by both. The
// fields are a count and then that many pairs of invoice number and amount.
std::string ReadAllocations(FieldWalk& walk, JournalRecord& record) {
    std::int64_t n = 0;
    if (std::string fault = ReadInvoiceCount(walk, n); !fault.empty())
        return fault;
    Amount sum;
    // Nothing is reserved from the count, so a count larger than the fields that follow simply
    // runs into their end and is told as a record that ends too soon.
    for (std::int64_t i = 0; i < n; ++i) {
        const std::string* invoice = walk.Next();
        // One test of `paid` covers both fields, as it is also null when the invoice number is
        // missing.
        const std::string* paid = invoice ? walk.Next() : nullptr;
        if (paid == nullptr)
            return "the record ends before its " + std::to_string(n) + " invoices";
        Allocation allocation{*invoice, {}};
        if (invoice->empty())
            return walk.Blame(invoice, "an invoice number is empty");
        if (!ReadJournalAmount(*paid, false, allocation.Paid) || allocation.Paid <= Amount())
            return walk.Blame(paid, "the amount \"" + *paid + "\" applied to invoice " + *invoice +
                                        " is not above 0.00");
        sum += allocation.Paid;
        record.Allocations.push_back(std::move(allocation));
    }
    // A credit must be applied to the last cent, while a payment may leave a rest. With an amount
    // of 100.00 and allocations of 60.00 and 30.00, a payment reads and a credit does not.
    if (record.Kind == JournalKind::Credit && sum != record.Total)
        return "the credit applied, " + FormatAmount(sum) + ", is not the record's amount " +
               FormatAmount(record.Total);
    if (record.Kind == JournalKind::Payment && sum > record.Total)
        return "the payment applies " + FormatAmount(sum) + ", more than its amount " +
               FormatAmount(record.Total);
    return {};
}

// The fields are the choice, a count, and then five fields for each invoice: number, account, date
// text, total, and "open" or "settled". Needs Total to be set already for the check at the end.
std::string ReadOpening(FieldWalk& walk, JournalRecord& record) {
    const std::string* choice = walk.Next();
    if (choice == nullptr)
        return "the record ends before its choice";
    // "settled-to " with its space is 11 characters, so the date is what follows from position 11.
    // The choice is stored whole, date included.
    if (*choice != "open" && *choice != "settled" &&
        !(choice->starts_with("settled-to ") && ReadIsoDate(choice->substr(11))))
        return walk.Blame(
            choice, "the choice \"" + *choice + "\" is not open, settled or settled-to a date");
    record.OpeningChoice = *choice;
    std::int64_t n = 0;
    if (std::string fault = ReadInvoiceCount(walk, n); !fault.empty())
        return fault;
    Amount settled;
    for (std::int64_t i = 0; i < n; ++i) {
        const std::string* f[OpeningInvoiceFields];
        for (const std::string*& field : f) {
            field = walk.Next();
            if (field == nullptr)
                return "the record ends before its " + std::to_string(n) + " invoices";
        }
        OpeningInvoice invoice{*f[0], *f[1], *f[2], {}, false};
        // A total may be negative here, as an invoice can be a return. The invoice's date text is
        // taken as it stands, without being read as a date.
        if (!ReadJournalAmount(*f[3], true, invoice.Total))
            return walk.Blame(f[3],
                              "the total \"" + *f[3] + "\" of invoice " + *f[0] + " is no amount");
        if (*f[4] != "open" && *f[4] != "settled")
            return walk.Blame(f[4], "invoice " + *f[0] + " is neither open nor settled");
        invoice.Settled = *f[4] == "settled";
        if (invoice.Settled)
            settled += invoice.Total;
        record.Opening.push_back(std::move(invoice));
    }
    // Only settled invoices count towards the record's amount. With 100.00 and -20.00 settled and
    // 50.00 open, the amount must be 80.00.
    if (settled != record.Total)
        return "the settled invoices add up to " + FormatAmount(settled) +
               ", not the record's amount " + FormatAmount(record.Total);
    return {};
}

// Called once the common fields have been read, as it chooses by Kind and the allocations are
// checked against Total. Text fields that may be anything, such as a reference or a reason, are
// taken unchecked.
std::string ReadKindFields(FieldWalk& walk, JournalRecord& record) {
    switch (record.Kind) {
        case JournalKind::Posting: {
            const std::string* invoice = walk.Next();
            // Each field is taken only if the one before it was there, so testing the last pointer
            // is enough for all three.
            const std::string* dateText = invoice ? walk.Next() : nullptr;
            const std::string* due = dateText ? walk.Next() : nullptr;
            if (due == nullptr)
                return "the record ends before its due date";
            if (invoice->empty())
                return walk.Blame(invoice, "the invoice number is empty");
            record.Invoice = *invoice;
            record.InvoiceDateText = *dateText;
            // An empty due date is allowed and leaves DueDate unset; one that is given must read
            // as a date.
            if (!due->empty()) {
                record.DueDate = ReadIsoDate(*due);
                if (!record.DueDate)
                    return walk.Blame(due, "the due date \"" + *due + "\" is no date");
            }
            return {};
        }
        case JournalKind::Payment:
        case JournalKind::Refund: {
            const std::string* method = walk.Next();
            const std::string* reference = method ? walk.Next() : nullptr;
            if (reference == nullptr)
                return "the record ends before its reference";
            if (!IsMethod(*method))
                return walk.Blame(method, "the method \"" + *method +
                                              "\" is not check, cash, card, transfer or other");
            record.Method = *method;
            record.Reference = *reference;
            // A refund ends with its reference, and only a payment goes on to name invoices.
            return record.Kind == JournalKind::Payment ? ReadAllocations(walk, record) : "";
        }
        case JournalKind::Credit:
            return ReadAllocations(walk, record);
        case JournalKind::WriteOff: {
            const std::string* invoice = walk.Next();
            const std::string* reason = invoice ? walk.Next() : nullptr;
            if (reason == nullptr)
                return "the record ends before its reason";
            if (invoice->empty())
                return walk.Blame(invoice, "the invoice number is empty");
            record.Invoice = *invoice;
            record.Reference = *reason;
            return {};
        }
        case JournalKind::Void: {
            const std::string* voided = walk.Next();
            if (voided == nullptr)
                return "the record ends before the number of the record it voids";
            // Zero is refused because it is the value of Voids in a record that voids nothing.
            // ReadCount's own limit of eighteen digits applies before INT64_MAX does.
            if (!ReadCount(*voided, INT64_MAX, record.Voids) || record.Voids == 0)
                return walk.Blame(voided,
                                  "the record voided \"" + *voided + "\" is no record number");
            return {};
        }
        case JournalKind::Opening:
            return ReadOpening(walk, record);
        case JournalKind::Cleared:
            return {};
    }
    return {};
}

}  // namespace

std::string_view KindWord(JournalKind kind) {
    return KindWords[static_cast<int>(kind)];
}

std::optional<JournalKind> KindOfWord(std::string_view word) {
    for (std::size_t kind = 0; kind < std::size(KindWords); ++kind)
        if (KindWords[kind] == word)
            return static_cast<JournalKind>(kind);
    return std::nullopt;
}

bool IsJournalText(std::string_view text) {
    // A field with the marker in front would be taken for the start of the next record.
    if (text.starts_with(JournalMarker))
        return false;
    for (char c : text) {
        // Where char is signed, a Latin-1 letter such as 0xE9 would be negative and fail the test
        // below as a control character, hence the cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0))
            return false;
    }
    return true;
}

// On a fault the record may already be partly filled, so callers should use it only when the
// result is empty.
std::string ReadJournalFields(const std::vector<std::string>& fields, JournalRecord& record,
                              std::size_t& faultAt, bool& needMore, std::size_t& used) {
    FieldWalk walk(fields);
    // The reading is a lambda so that each early return still passes through the three assignments
    // after it, which report where the walk stopped.
    std::string fault = [&]() -> std::string {
        const std::string* kind = walk.Next();
        const std::string* date = kind ? walk.Next() : nullptr;
        const std::string* account = date ? walk.Next() : nullptr;
        const std::string* amount = account ? walk.Next() : nullptr;
        if (amount == nullptr)
            return "the record ends before its amount";
        const std::optional<JournalKind> read = KindOfWord(*kind);
        if (!read)
            return walk.Blame(kind, "\"" + *kind + "\" is no kind of record");
        // Set before the other fields, because the rules for account, amount and the remaining
        // fields depend on it.
        record.Kind = *read;
        const std::optional<CalendarDate> day = ReadIsoDate(*date);
        if (!day)
            return walk.Blame(date, "the date \"" + *date + "\" is no date YYYY-MM-DD");
        record.Date = *day;
        record.Account = *account;
        const bool accountless =
            record.Kind == JournalKind::Opening || record.Kind == JournalKind::Cleared;
        // A void names the account of its record, none for the opening's or a cleared one's.
        if (accountless != account->empty() && record.Kind != JournalKind::Void)
            return walk.Blame(account, accountless ? "an " + *kind + " record names an account"
                                                   : std::string("the account is empty"));
        // A posting may be a return, a void repeats the amount of its record, and an opening's
        // settled invoices may add up to less than zero. Other kinds may not carry a minus sign.
        const bool negative = record.Kind == JournalKind::Posting ||
                              record.Kind == JournalKind::Void ||
                              record.Kind == JournalKind::Opening;
        if (!ReadJournalAmount(*amount, negative, record.Total))
            return walk.Blame(amount,
                              "the amount \"" + *amount + "\" is no amount of two decimals");
        // A credit is not held to this, as its amount has to equal its allocations, each of which
        // is above 0.00 already.
        if ((record.Kind == JournalKind::Payment || record.Kind == JournalKind::Refund ||
             record.Kind == JournalKind::WriteOff) &&
            record.Total <= Amount())
            return walk.Blame(amount, "the amount is not above 0.00");
        return ReadKindFields(walk, record);
    }();
    needMore = walk.NeedMore();
    faultAt = walk.Blamed();
    // Fields left over are not a fault here; the caller learns of them by comparing this with the
    // size of its list.
    used = walk.At();
    return fault;
}

// The order of the fields must match ReadJournalFields and the readers it calls. A refusal gives
// an empty string, never part of a record.
std::string JournalRecordText(const JournalRecord& record) {
    std::vector<std::string> fields = {std::string(KindWord(record.Kind)), IsoDateText(record.Date),
                                       record.Account, FormatAmount(record.Total)};
    // Writes the count and the pairs as ReadAllocations takes them, for payments and credits
    // alike.
    auto allocations = [&] {
        fields.push_back(std::to_string(record.Allocations.size()));
        for (const Allocation& allocation : record.Allocations) {
            fields.push_back(allocation.Invoice);
            fields.push_back(FormatAmount(allocation.Paid));
        }
    };
    switch (record.Kind) {
        case JournalKind::Posting:
            fields.insert(fields.end(), {record.Invoice, record.InvoiceDateText,
                                         record.DueDate ? IsoDateText(*record.DueDate) : ""});
            break;
        case JournalKind::Payment:
            fields.insert(fields.end(), {record.Method, record.Reference});
            allocations();
            break;
        case JournalKind::Credit:
            allocations();
            break;
        case JournalKind::Refund:
            fields.insert(fields.end(), {record.Method, record.Reference});
            break;
        case JournalKind::WriteOff:
            fields.insert(fields.end(), {record.Invoice, record.Reference});
            break;
        case JournalKind::Void:
            fields.push_back(std::to_string(record.Voids));
            break;
        case JournalKind::Opening:
            fields.insert(fields.end(),
                          {record.OpeningChoice, std::to_string(record.Opening.size())});
            for (const OpeningInvoice& invoice : record.Opening)
                fields.insert(fields.end(),
                              {invoice.Invoice, invoice.Account, invoice.InvoiceDateText,
                               FormatAmount(invoice.Total), invoice.Settled ? "settled" : "open"});
            break;
        case JournalKind::Cleared:
            break;
    }
    // Only what reads back as written is written.
    JournalRecord back;
    std::size_t faultAt = 0;
    bool needMore = false;
    std::size_t used = 0;
    // The number is tested on its own because it goes on the marker line and is not among the
    // fields. The read-back also applies the rules on sums, so a payment that applies more than
    // its amount is refused here.
    if (record.Number <= 0 || !ReadJournalFields(fields, back, faultAt, needMore, used).empty() ||
        used != fields.size())
        return {};
    // A cleared record numbered 7 becomes five lines: "#7", "cleared", the date, an empty line for
    // the account and the amount. Empty fields keep their line, since fields are known by position
    // alone.
    std::string text = std::string(1, JournalMarker) + std::to_string(record.Number) + "\r\n";
    for (const std::string& field : fields) {
        // The read-back does not look at characters: a reference with a line break in it reads as
        // one field but would be two lines in the file.
        if (!IsJournalText(field))
            return {};
        text += field;
        text += "\r\n";
    }
    return text;
}

}  // namespace tw
