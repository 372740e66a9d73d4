#pragma once

#include <random>
#include <string>
#include <vector>

namespace quarix::testing {

// One file of one version: where it goes below the install folder and what it holds.
// Files of one lineage are "the same file" across versions: it may be dropped, come
// back, move to another folder, change its letter case or its bytes.
struct ProductFile {
    int lineage = 0;
    std::string folder; // Windows form, "" for the install folder ("docs\\sub")
    std::string name;
    bool kept = false; // left at uninstall and never overwritten (settings)
    std::string content;

    std::string InstalledPath() const; // folder\name
    bool HasShortcut() const;          // what Quarix gives a new row: .exe, .doc, .txt
};

struct ProductVersion {
    std::string number; // "1.0"
    std::vector<ProductFile> files;
};

// A product with its releases, all 64-bit installers of one kind.
struct Product {
    std::string name;
    std::string publisher;
    // "All users", "Current user", or "Ask" (which a silent install by an administrator,
    // as wine's user is, answers with all users).
    std::string installFor = "All users";
    bool perUser = false; // installed for the current user
    int mainLineage = -1; // the main program (with a desktop link) where a version has it
    std::vector<ProductVersion> versions;

    // The version's main program, or nothing.
    const ProductFile* MainProgram(size_t version) const;

    // Every version with its files, for a failure message and to re-create the case.
    std::string Describe() const;
};

// A product of 3 to 5 versions with names Windows holds but that trip careless code:
// blanks, dots, non-ASCII letters, "$", deep folders, names differing only in case.
Product RandomProduct(std::mt19937_64& random);

// The version's files in the order the project lists them (the order they are added).
std::vector<ProductFile> ListedOrder(const ProductVersion& version);

// The same product without one lineage of files; false when that leaves a version empty.
bool WithoutLineage(const Product& product, int lineage, Product& smaller);

// The installers of a product's versions, built with quarix-cli as a release job builds
// them. A version with the same files is built once.
class ProductBuilds {
public:
    ProductBuilds(std::string cli, std::string workDir);

    // The installer of version `index`; empty text and `error` set when the build failed.
    std::string Installer(const Product& product, size_t index, std::string& error);

private:
    std::string cli_;
    std::string workDir_;
    std::vector<std::pair<std::string, std::string>> built_; // description, installer
};

} // namespace quarix::testing
