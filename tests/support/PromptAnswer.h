// The program's one-line prompt as a script answers it: Prompt("Account Number") is the answer
// to the next prompt of that caption, and its Type("A100") types into the prompt's edit.
#pragma once

#include <string>
#include <utility>

#include "platform/fake/FakeHost.h"
#include "resources/ControlIds.h"

namespace tw::test {

inline fake::DialogAnswer Prompt(std::string caption) {
    return fake::DialogAnswer(PromptTemplateName, std::move(caption)).TypingInto(PromptEditId);
}

}  // namespace tw::test
