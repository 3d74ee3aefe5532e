"""Each writing command of the real program, killed and starved at every step it takes on the
shop's files (the round of kill_rounds): adding, replacing and deleting a customer, posting an
invoice, Enter Tax, Delete Invoices, and replacing a customer in a file reached through a link.
Each command prints how many kill points and injected failures held.
"""

import harness
import kill_rounds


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


if __name__ == "__main__":
    harness.main()
