"""The receivables journal through the round of kill points and injected failures
(kill_rounds): posting's second append (the posting record after the invoice's own, so a stop
between the two loses nothing), each command of the "Payments" menu, the first one creating
the journal with its opening record, Enter Terms replacing the terms, and "Delete Invoices"
appending its record. Each command prints how many kill points and injected failures held.
"""

import harness
import kill_rounds

JOURNAL = "receivables-journal.pas"


def crlf(*lines):
    return b"".join(line.encode("latin-1") + b"\r\n" for line in lines)


# An opening, two invoices of A100 (1,234.00 owed; numbers below the shop's next, 1001) and a
# payment of 300.00 left as its credit.
BOOKS = (crlf("#1", "opening", "2026-12-01", "", "0.00", "open", "0") +
         crlf("#2", "posting", "2026-12-01", "A100", "1000.00", "901", "12/01/26", "2026-12-31") +
         crlf("#3", "posting", "2026-12-02", "A100", "234.00", "902", "12/02/26", "2027-01-01") +
         crlf("#4", "payment", "2026-12-20", "A100", "300.00", "cash", "", "0"))


class ReceivablesKillPoints(kill_rounds.KillRounds):
    def test_post_an_invoice_to_a_journal(self):
        self.round("post an invoice to a journal", files={JOURNAL: BOOKS})

    def test_record_a_payment(self):
        self.round("Record Payment", files={JOURNAL: BOOKS})

    def test_record_the_first_payment(self):
        self.round("the first Record Payment")

    def test_apply_credit(self):
        self.round("apply credit", files={JOURNAL: BOOKS})

    def test_refund_credit(self):
        self.round("refund credit", files={JOURNAL: BOOKS})

    def test_void(self):
        self.round("void", files={JOURNAL: BOOKS})

    def test_write_off(self):
        self.round("write off", files={JOURNAL: BOOKS})

    def test_enter_terms(self):
        self.round("Enter Terms")

    def test_delete_invoices_with_a_journal(self):
        self.round("Delete Invoices with a journal", files={JOURNAL: BOOKS})


if __name__ == "__main__":
    harness.main()
