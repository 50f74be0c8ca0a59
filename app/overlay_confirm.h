// Deleting an entry of a merged stock-and-user list: the question that fits
// where the file lives (a user file is deleted, a user copy of a factory
// file is reverted, a factory file cannot be removed), and the reset of
// every user copy that overrides a factory file.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace wyl {

class CUserDiffData;

// Shows "heading\nbody" with MB_ flags and returns the answer (IDYES 6, IDNO 7, IDOK 1).
using ConfirmBox = std::function<int(const std::string& text, unsigned flags)>;

// 6 to delete (or revert), 7 not to. Without skipOrigin a file that is
// nowhere is answered 7 without a question, a factory file with a notice and 7.
int ConfirmDeleteOrReset(CUserDiffData& data, const std::string& nameOrPath, bool skipOrigin, const ConfirmBox& box);

// Deletes every user file whose name is a file of the stock folder (the
// relative folder included). Every file that could not be deleted is named
// in *failed; the others are deleted all the same. True when none failed.
bool RemoveUserOverrides(CUserDiffData& data, std::vector<std::string>* failed = nullptr);

}  // namespace wyl
