#pragma once
// The saved form of the chat block list ("Block"): the names joined by ':'. A name that holds
// ':' or '\' has them written "\:" and "\\", so that it reads back as one name; texts saved
// before (no '\' in them) read as they always did. Reading keeps empty pieces ("" is one
// empty name), and a '\' before any other character stays as it is.
#include <string>
#include <vector>

namespace block_list_text {

std::string Join(const std::vector<std::string>& names);
std::vector<std::string> Split(const std::string& text);

}  // namespace block_list_text
