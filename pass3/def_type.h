// Reads a DEF-type statement (DEFINT, DEFSTR and their kin): the type characters it
// stands for and the letters it claims, every range written out. Pass 3 strikes the
// letters of the result off the letters that still get the untyped-variable suffix.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

// «DEFINT A-C, X» gives «% ABC, X»: the type characters, a blank and the letter list.
// Empty when the three letters after DEF name no type (DEFCUR, DEF FN).
std::string DefTypeLetters(std::string_view line);

}  // namespace quillo
