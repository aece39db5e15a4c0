#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need. Idempotent; run as root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache lld pkg-config git
  clang-14 libclang-rt-14-dev llvm-14 clang-format-14
  libssl-dev libcurl4-openssl-dev zlib1g-dev libicu-dev libexpat1-dev libcjson-dev
  libtinyxml2-dev libfast-float-dev libcbor-dev libkrb5-dev
  unixodbc-dev unixodbc odbcinst
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql-15 postgresql-client-15 openssl
  python3-pyodbc python3-pytest python3-cryptography
  php8.2-cli php8.2-odbc
  krb5-kdc krb5-admin-server krb5-user
  locales tzdata
  iproute2
  valgrind
  chromium
)
IODBC_PACKAGES=(iodbc libiodbc2)

missing=()
for p in "${PACKAGES[@]}" "${IODBC_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing packages (${missing[*]}); run this script as root" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # The KDC packages ask for a realm; preseed so the install never waits for input.
  echo "krb5-config krb5-config/default_realm string EXAMPLE.TEST" | debconf-set-selections || true
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${PACKAGES[@]}"
  # iODBC's runtime and iodbctest only: its -dev package conflicts with unixODBC's headers.
  apt-get install -y -qq --no-install-recommends "${IODBC_PACKAGES[@]}"
fi

# A German locale for the locale-independence tests of number formatting, and a Turkish one for those of the key and
# keyword comparisons (its dotless and dotted i).
for wanted in de_DE tr_TR; do
  if ! locale -a 2>/dev/null | grep -qi "^$wanted\.utf8$"; then
    if [ "$(id -u)" -eq 0 ] && [ -f /etc/locale.gen ]; then
      sed -i "s/^# *$wanted.UTF-8 UTF-8/$wanted.UTF-8 UTF-8/" /etc/locale.gen
      grep -q "^$wanted.UTF-8 UTF-8" /etc/locale.gen || echo "$wanted.UTF-8 UTF-8" >> /etc/locale.gen
      locale-gen >/dev/null 2>&1 || true
    fi
  fi
done
echo "install-deps: all packages present"
