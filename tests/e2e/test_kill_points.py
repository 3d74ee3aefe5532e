"""Each writing command of the real program, killed and starved at every step it takes on the
shop's files (the round of kill_rounds): adding, replacing and deleting a customer, posting an
invoice, Enter Tax, Delete Invoices, replacing a customer in a file reached through a link,
--record-payment (on a journal, and on a shop without one: the opening record first), and
the start that finishes the kept copies a posting cut off left under their scratch names.
Each command prints how many kill points and injected failures held.
"""

import harness
import kill_rounds
from kill_worlds import crlf, whole_pdf

# A journal with its opening record: invoice 1000 of the worlds' database counted as open.
JOURNAL = crlf("#1", "opening", "2027-01-01", "", "0.00", "open", "1", "1000", "A100", "03/05/94",
               "0.00", "open")


class KillPoints(kill_rounds.KillRounds):
    def test_add_customer(self):
        self.round("add customer")

    def test_replace_customer(self):
        self.round("replace customer")

    def test_delete_customer(self):
        self.round("delete customer")

    def test_post_an_invoice(self):
        self.round("post an invoice")

    def test_enter_tax(self):
        self.round("Enter Tax")

    def test_delete_invoices(self):
        self.round("Delete Invoices")

    def test_replace_customer_in_a_linked_file(self):
        self.round("replace customer in a linked file", linked=True)

    def test_record_a_payment(self):
        # Appended to a journal that holds its opening record: the mode's one append.
        self.round("record a payment", files={"receivables-journal.pas": JOURNAL})

    def test_record_a_payment_on_a_shop_without_a_journal(self):
        # The opening record made as the journal, then the payment appended.
        self.round("record a payment on a shop without a journal")

    def test_finish_kept_copies_at_start(self):
        # Invoice 1000 is posted: its whole copy is finished, the one cut off in a write and
        # the whole one of an invoice never posted go.
        cut = whole_pdf("1000 cut")
        self.round("finish kept copies at start", kept={
            "1000.pdf.new-4242": whole_pdf("1000"),
            "1000.pdf.new-4243.partial": cut[:len(cut) // 2],
            "1001.pdf.new-4244.partial": whole_pdf("1001")})


if __name__ == "__main__":
    harness.main()
