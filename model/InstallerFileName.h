#pragma once

#include "model/SetupRows.h"

#include <string>

namespace quarix {

// The installer's file name as makensis writes it beside the script: the "Installer File"
// row with "(default)" read as the default name, "$$" as "$", and each "${DEFINE}" of a
// known row replaced by that row's value. Any other "${...}" is left as it stands.
std::string InstallerFileName(const SetupRows& setup);

// The row's value in the script's words: what "(default)" stands for, or the value.
std::string InstallerFileValue(const SetupRows& setup);

} // namespace quarix
