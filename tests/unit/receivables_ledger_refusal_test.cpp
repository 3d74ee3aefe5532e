// The refusals of the ledger, each naming the invoice or the record in the way, in the words
// the window and the books modes show: allocations twice or above what is open, to another
// account's invoice or to none, refunds above the credit or before it, and voids refused while
// a later record leans on their record.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "receivables/Ledger.h"
#include "support/JournalBuilder.h"

namespace tw {
namespace {

using test::C;
using test::Jan;
using test::Journal;

struct RefusalCase {
    const char* Name;
    std::function<void(Journal&)> Build;  // its last record is the one proposed
    const char* Refusal;                  // "" when it may be appended
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.Name;
}

class LedgerRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(LedgerRefusal, NamesTheInvoiceOrTheRecordInTheWay) {
    Journal journal;
    journal.Post("1006", "A1", Jan(2), 10000).Post("1007", "B2", Jan(2), 5000);  // records 2, 3
    GetParam().Build(journal);
    const JournalRecord proposed = journal.Proposed();
    EXPECT_EQ(journal.Make().Refusal(proposed), GetParam().Refusal);
}

INSTANTIATE_TEST_SUITE_P(
    PeersFaults, LedgerRefusal,
    testing::Values(
        RefusalCase{"a payment of the open balance",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 10000, {{"1006", C(10000)}});
                    },
                    ""},
        RefusalCase{"above what is open",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 8750, {{"1006", C(8750)}})
                            .Pay("A1", Jan(6), 5000, {{"1006", C(1251)}});
                    },
                    "Invoice 1006 has only 12.50 open"},
        RefusalCase{"the same invoice twice in one payment",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 200, {{"1006", C(100)}, {"1006", C(100)}});
                    },
                    "Invoice 1006 is named twice in one record"},
        RefusalCase{"another account's invoice",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 100, {{"1007", C(100)}});
                    },
                    "Invoice 1007 is account B2's, not A1's"},
        RefusalCase{"an invoice the journal does not hold",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 100, {{"999", C(100)}});
                    },
                    "Invoice 999 is not in the journal: no posting record or opening names it"},
        RefusalCase{"applying more than the payment",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 100, {{"1006", C(200)}});
                    },
                    "The payment of 1.00 cannot apply 2.00"},
        RefusalCase{"a refund above the credit",
                    [](Journal& j) { j.Pay("A1", Jan(5), 2500).Refund("A1", Jan(6), 2501); },
                    "Account A1 has only 25.00 of credit"},
        RefusalCase{"a refund before the money came in",
                    [](Journal& j) { j.Pay("A1", Jan(5), 2500).Refund("A1", Jan(4), 2500); },
                    "Account A1 has only 0.00 of credit on 2027-01-04"},
        RefusalCase{"credit applied above the credit",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 2500).Apply("A1", Jan(6), {{"1006", C(3000)}});
                    },
                    "Account A1 has only 25.00 of credit"},
        RefusalCase{"a write-off above what is open",
                    [](Journal& j) { j.WriteOff("A1", Jan(6), "1006", 10001); },
                    "Invoice 1006 has only 100.00 open"},
        RefusalCase{"a posting of a number held",
                    [](Journal& j) { j.Post("1006", "A1", Jan(9), 100); },
                    "Invoice 1006 is in the journal already (record 2): the next number in "
                    "\"win_f2.pas\" has "
                    "been used"},
        RefusalCase{"a void of a posting that is paid",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 100, {{"1006", C(100)}})
                            .WriteOff("A1", Jan(6), "1006", 5)
                            .Void(2);
                    },
                    "Void records 4 and 5 first: they pay or write off invoice 1006"},
        RefusalCase{
            "a void of a payment whose credit is refunded",
            [](Journal& j) { j.Pay("A1", Jan(5), 2500).Refund("A1", Jan(6), 2000).Void(4); },
            "Void record 5 first: it refunds this credit"},
        RefusalCase{"a void of a return whose credit is applied",
                    [](Journal& j) {
                        j.Post("1008", "A1", Jan(3), -1250)
                            .Apply("A1", Jan(6), {{"1006", C(1250)}})
                            .Void(4);
                    },
                    "Void record 5 first: it uses this credit"},
        RefusalCase{
            "a void of a payment whose credit is unused",
            [](Journal& j) {
                j.Pay("A1", Jan(5), 2500).Refund("A1", Jan(6), 500).Pay("A1", Jan(7), 100).Void(6);
            },
            ""},
        RefusalCase{
            "a void of a void that would pay twice",
            [](Journal& j) {
                j.Pay("A1", Jan(5), 10000, {{"1006", C(10000)}})
                    .Void(4)
                    .Pay("A1", Jan(7), 10000, {{"1006", C(10000)}})
                    .Void(5);
            },
            "Void record 6 first: it pays invoice 1006, which would be paid above its total"},
        RefusalCase{
            "a reference that begins with the marker",
            [](Journal& j) {
                j.Pay("A1", Jan(5), 100).Proposed();
                j.Pay("A1", Jan(5), 100);
                j.SetReference("#12");
            },
            "The payment record cannot be written: a text begins with \"#\" or holds a character "
            "that is not printed, or an amount or date is out of place"},
        RefusalCase{"a void that misnames its record's amount",
                    [](Journal& j) { j.Pay("A1", Jan(5), 100).Void(4).SetTotal(C(99)); },
                    "A void of record 4 names its account A1 and its amount 1.00"},
        RefusalCase{"a void of a void that takes a paid invoice away again",
                    [](Journal& j) {
                        j.Void(2).Void(4).Pay("A1", Jan(5), 100, {{"1006", C(100)}}).Void(5);
                    },
                    "Void record 6 first: it pays or writes off invoice 1006"},
        RefusalCase{"a void of a void that puts back a payment of an invoice taken away",
                    [](Journal& j) {
                        j.Pay("A1", Jan(5), 100, {{"1006", C(100)}}).Void(4).Void(2).Void(5);
                    },
                    "Void record 6 first: it takes invoice 1006 away"},
        RefusalCase{"a void of one of two voids of a void: the posting stays",
                    [](Journal& j) {
                        j.Void(2).Void(4).Void(5).Void(4).Void(6);  // record 4 voided by 5 and 7
                        j.Pay("A1", Jan(5), 100, {{"1006", C(100)}}).Void(5);
                    },
                    ""},
        RefusalCase{"a record voided already",
                    [](Journal& j) { j.Pay("A1", Jan(5), 100).Void(4).Void(4); },
                    "Record 4 is voided already, by record 5"},
        RefusalCase{"a record there is not",
                    [](Journal& j) {
                        j.Void(3).Proposed();
                        j.Void(40);
                    },
                    "There is no record 40 to void"},
        RefusalCase{"the opening while records follow", [](Journal& j) { j.Void(1); },
                    "Record 1, the opening, can be voided only while no other record follows it"}));

}  // namespace
}  // namespace tw
