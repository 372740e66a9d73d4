#!/bin/sh
# Makes a throw-away certificate authority and the PKCS#12 files that the Windows
# signing tests open, on the machine that runs them (openssl is not a Windows program
# there):
#   code.p12     key and certificate for code signing
#   server.p12   key and certificate only for TLS servers
#   nokey.p12    the code-signing certificate without its key
# each locked with PASSWORD. Without openssl it makes nothing, and the tests skip.
#
#   make-signing-certificates.sh FOLDER PASSWORD
set -eu
folder=$1
password=$2
rm -rf "$folder"
mkdir -p "$folder"
command -v openssl >/dev/null 2>&1 || exit 0
cd "$folder"
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 2 \
    -subj "/CN=Quarix Test Authority" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
signed() {
    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=%s\n' "$2" >"$1.ext"
    openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" \
        -subj "/CN=Quarix Test $1" 2>/dev/null
    openssl x509 -req -in "$1.csr" -CA ca.crt -CAkey ca.key -CAcreateserial -out "$1.crt" \
        -days 2 -extfile "$1.ext" 2>/dev/null
    openssl pkcs12 -export -inkey "$1.key" -in "$1.crt" -certfile ca.crt -out "$1.p12" \
        -passout "pass:$password"
}
signed code codeSigning
signed server serverAuth
openssl pkcs12 -export -nokeys -in code.crt -out nokey.p12 -passout "pass:$password"
