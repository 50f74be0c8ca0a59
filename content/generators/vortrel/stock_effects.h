// The stock effects of the "Vortrel" folder, written through the engine's
// own graph classes: the effects the stock styles name in their effect slots
// and the ones the effect chooser offers for each kind of slot. A file name
// holds the chooser's search word of its slot kind ("insert", "addon",
// "impression", "surreal", "outline", "dryreveal", "portrait", "brush"), so
// the chooser opened from a slot lists the effects made for it. Published
// parameter 0 is each effect's main value (its strength).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wyl::engine {
class CGraphMaster;
class CGraphParameter;
}  // namespace wyl::engine

namespace wyl::content {

// Saves graph `g` with its published table as an effect file named `name`.
// False with *error ("cannot write <file>") when the save is refused.
bool SaveEffect(const std::filesystem::path& file, engine::CGraphMaster& g, engine::CGraphParameter& table,
                const std::string& name, const std::string& description, std::string* error);

// The file names, in the order written.
const std::vector<std::string>& StockEffectNames();

// Writes every stock effect into `folder`. False with *error on a refused save.
bool WriteStockEffects(const std::filesystem::path& folder, std::string* error);

}  // namespace wyl::content
