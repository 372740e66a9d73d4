/*
 * Turns the report's enumerations into the fixed words that its written forms use. Each function
 * is a plain switch without state and returns a string literal, so the caller never frees or
 * copies the result to keep it. The words are output, so rewording one changes what readers of a
 * report see.
 */
#include "rehearsal/RehearsalReport.h"

namespace quarix {

const char* ChangeKindName(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Added:
        return "added";
    case ChangeKind::Changed:
        return "changed";
    case ChangeKind::Removed:
        return "removed";
    }
    // The switch has no default, so a compiler that checks enumerations can point out a newly
    // added kind. This line is reached just for a value outside the enumerators, and gives an
    // empty word instead of a null pointer.
    return "";
}

const char* StepKindName(StepKind kind) {
    switch (kind) {
    case StepKind::InstallOlder:
        return "install-older";
    case StepKind::PlantUserData:
        return "plant-user-data";
    case StepKind::Install:
        return "install";
    case StepKind::Upgrade:
        return "upgrade";
    case StepKind::Uninstall:
        return "uninstall";
    }
    return "";
}

const char* RemainderKindName(RemainderKind kind) {
    switch (kind) {
    case RemainderKind::Installed:
        return "installed";
    case RemainderKind::KeptByDesign:
        return "kept";
    case RemainderKind::UserData:
        return "user-data";
    case RemainderKind::LeftBehind:
        return "left-behind";
    }
    return "";
}

const char* ItemKindName(ItemKind kind) {
    switch (kind) {
    case ItemKind::File:
        return "file";
    case ItemKind::Folder:
        return "folder";
    case ItemKind::RegistryKey:
        return "key";
    case ItemKind::RegistryValue:
        return "value";
    case ItemKind::Link:
        return "link";
    }
    return "";
}

const char* FaultKindName(FaultKind kind) {
    switch (kind) {
    // The same word stands for RemainderKind::LeftBehind, so a word identifies a kind only
    // together with the function it came from.
    case FaultKind::LeftBehind:
        return "left-behind";
    case FaultKind::UserFileDeleted:
        return "user-file-deleted";
    case FaultKind::UserFileChanged:
        return "user-file-changed";
    case FaultKind::KeptFileOverwritten:
        return "kept-file-overwritten";
    case FaultKind::SeveralUninstallEntries:
        return "several-uninstall-entries";
    case FaultKind::NoUninstallEntry:
        return "no-uninstall-entry";
    case FaultKind::OlderVersionFileLeft:
        return "older-version-file-left";
    case FaultKind::ChangeOutsidePlaces:
        return "change-outside-places";
    case FaultKind::StepFailed:
        return "step-failed";
    case FaultKind::StepTimedOut:
        return "step-timed-out";
    }
    return "";
}

} // namespace quarix
