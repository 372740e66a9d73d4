/*
 * Builds a small certificate chain by running the openssl program step by step.
 * MakeTestCertificates finds openssl on PATH, makes a self-signed authority, then has MakeSigned
 * issue one certificate for code signing and one for TLS servers. The steps hand their results on
 * as files in the given folder, so the authority's ca.key and ca.crt must exist before MakeSigned
 * runs. The first failing step ends the chain and leaves its message in why.
 */
#include "tests/support/TestCertificates.h"

#include "platform/NsisLocation.h"
#include "tests/support/CapturedRun.h"

#include <cstdlib>
#include <fstream>
#include <vector>

namespace quarix::testing {

namespace {

std::string OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string dir = FindProgramOnPath(program, path != nullptr ? path : "");
    // dir is the folder alone, so the program's name is joined on; an empty string stays the sign
    // for not found.
    return dir.empty() ? std::string() : dir + "/" + program;
}

bool Run(const std::string& openssl, const std::vector<std::string>& arguments, std::string& why) {
    const CapturedRun run = RunCaptured({openssl, arguments, {}});
    if (!run.outcome.Succeeded()) {
        // The first argument is the subcommand, as in "openssl req failed: ...", so the list must
        // not be empty.
        why = "openssl " + arguments.front() + " failed: " + run.err;
        return false;
    }
    return true;
}

// A key and a certificate signed by the authority, with these extended key usages.
bool MakeSigned(const std::string& openssl, const std::string& folder, const std::string& name,
                const std::string& usage, const std::string& password, std::string& why) {
    const std::string base = folder + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // second openssl call reads it through -extfile.
    std::ofstream(base + ".ext") << "basicConstraints=CA:FALSE\n"
                                    "keyUsage=critical,digitalSignature\n"
                                    "extendedKeyUsage="
                                 << usage << "\n";
    return Run(openssl,
               {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", base + ".key", "-out",
                base + ".csr", "-subj", "/CN=Quarix Test " + name},
               why) &&
           Run(openssl,
               {"x509", "-req", "-in", base + ".csr", "-CA", folder + "/ca.crt", "-CAkey",
                folder + "/ca.key", "-CAcreateserial", "-out", base + ".crt", "-days", "2",
                "-extfile", base + ".ext"},
               why) &&
           Run(openssl,
               {"pkcs12", "-export", "-inkey", base + ".key", "-in", base + ".crt", "-certfile",
                folder + "/ca.crt", "-out", base + ".p12", "-passout", "pass:" + password},
               why);
}

} // namespace

bool SigningToolsInstalled() {
    return !OnPath("osslsigncode").empty() && !OnPath("openssl").empty();
}

TestCertificates MakeTestCertificates(const std::string& folder, const std::string& password,
                                      std::string& why) {
    const std::string openssl = OnPath("openssl");
    if (openssl.empty()) {
        why = "openssl is not installed";
        return {};
    }
    // -nodes leaves ca.key unencrypted, so the later signing calls need no passphrase.
    if (!Run(openssl,
             {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", folder + "/ca.key",
              "-out", folder + "/ca.crt", "-days", "2", "-subj", "/CN=Quarix Test Authority",
              "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
              "keyUsage=critical,keyCertSign,cRLSign"},
             why) ||
        !MakeSigned(openssl, folder, "code", "codeSigning", password, why) ||
        !MakeSigned(openssl, folder, "server", "serverAuth", password, why)) {
        return {};
    }
    return {folder + "/ca.crt", folder + "/code.p12", folder + "/server.p12"};
}

} // namespace quarix::testing
