// The names of the dialog templates and the ids of the controls that the program, the test
// backend and the tests address, each standing once. OK (1) and Cancel (2) are IdOk and
// IdCancel of platform/Dialog.h. Not the templates themselves: those are in the *Template.cpp
// files, which place these controls.
#pragma once

#include "platform/Dialog.h"

namespace tw {

// Template names.
inline constexpr char PromptTemplateName[] = "PROMPT";
inline constexpr char AboutTemplateName[] = "ABOUT";
inline constexpr char NewAccountTemplateName[] = "NEWACCOUNT";
inline constexpr char ProductCodeTemplateName[] = "PRODUCTCODE";
inline constexpr char DeleteTemplateName[] = "DELETE";
inline constexpr char PrintingTemplateName[] = "PRINT1";
inline constexpr char WaitingTemplateName[] = "WAIT1";

// PROMPT.
inline constexpr int PromptTextId = 100;
inline constexpr int PromptEditId = 101;

// NEWACCOUNT: the five edits of a customer, in the order OK examines them.
inline constexpr int AccountNumberEditId = 101;
inline constexpr int CompanyNameEditId = 102;
inline constexpr int POBoxEditId = 103;
inline constexpr int AddressEditId = 104;
inline constexpr int CityStateZipEditId = 105;

// PRODUCTCODE.
inline constexpr int ProductCodeEditId = 301;
inline constexpr int DescriptionEditId = 302;
inline constexpr int UnitPriceEditId = 303;
inline constexpr int TaxableYesId = 304;
inline constexpr int TaxableNoId = 305;

// DELETE.
inline constexpr int ListAccountsButtonId = 400;
inline constexpr int ListCodesButtonId = 401;
inline constexpr int DeleteInvoicesButtonId = 402;
inline constexpr int EntryListId = 403;

// PRINT1.
inline constexpr int PrintingTextId = 501;
inline constexpr int PrintingIconId = 502;

// WAIT1.
inline constexpr int WaitingTextId = 602;

}  // namespace tw
