#pragma once

// A throw-away certificate authority and the certificates it signs, made with openssl
// for tests that sign Windows programs and verify the signatures.
#include <string>

namespace quarix::testing {

struct TestCertificates {
    std::string authority;   // the authority's certificate (PEM), for osslsigncode -CAfile
    std::string codeSigning; // PKCS#12: key and certificate for code signing
    std::string serverOnly;  // PKCS#12: a certificate only for TLS servers
};

// Makes them in `folder`, each PKCS#12 file locked with `password`. Empty paths when
// openssl is missing or fails; `why` then says what happened.
TestCertificates MakeTestCertificates(const std::string& folder, const std::string& password,
                                      std::string& why);

// True when osslsigncode and openssl are on PATH.
bool SigningToolsInstalled();

} // namespace quarix::testing
