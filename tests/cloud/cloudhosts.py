"""The host names the cloud tests use, computed from the product's endpoint settings table
(src/kiv-endpoints/EndpointSettings.def) and the one list of names the tests choose for identity providers: the
certificate names of the test CA's leaf (testca.py) and the names the test-owned network namespace maps to loopback
addresses (namespace.py). A row added to the table later reaches both without a change here.

    cloudhosts.py [<EndpointSettings.def>]    prints the namespace's hosts file
"""

import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
DEFAULT_SETTINGS = HERE.parent.parent / "src" / "kiv-endpoints" / "EndpointSettings.def"
ROW = re.compile(r'^KIV_ENDPOINT_SETTING\((\w+),\s*(\w+),\s*"([^"]*)"\)', re.MULTILINE)

# The identity providers' host names the tests choose (reserved ".test" names, RFC 6761): the forms sign-in, the
# authentication-request sign-in, the start-SSO page and the plain provider.
IDENTITY_PROVIDER_HOSTS = ("idp-forms.test", "idp-authn.test", "idp-startsso.test", "idp.test")


class Settings:
    """The rows of the settings table by kind."""

    def __init__(self, text):
        self.rows = ROW.findall(text)

    def values(self, kind):
        return [value for _, kind_, value in self.rows if kind_ == kind]

    def value(self, name):
        """The value of the named row; KeyError when the table has no such row."""
        for name_, _, value in self.rows:
            if name_ == name:
                return value
        raise KeyError(name)

    def regions(self):
        """(region, its partition's DNS suffix) for each region row. Regions whose row name starts with "Nation" live
        under the domain followed by the country partition's suffix."""
        suffixes = self.values("DOMAIN_SUFFIX")
        return [(region, domain + (suffixes[0] if name.startswith("Nation") and suffixes else ""))
                for name, kind, region in self.rows if kind == "REGION" for domain in self.values("DOMAIN")]

    def global_suffixes(self):
        return [domain + suffix for domain in self.values("DOMAIN") for suffix in [""] + self.values("DOMAIN_SUFFIX")]


def read_settings(path=DEFAULT_SETTINGS):
    return Settings(Path(path).read_text())


def certificate_names(settings):
    """The names of the test CA's server leaf: for each region its service hosts ("*.<region>.<domain>") and the
    sign-on hosts before it (a prefix's first label made a wildcard); for each domain its global hosts; every whole
    host name of the table; the identity providers' names."""
    names = []
    for suffix in settings.global_suffixes():
        names.append("*." + suffix)
    for region, suffix in settings.regions():
        names.append(f"*.{region}.{suffix}")
        for prefix in settings.values("HOST_PREFIX"):
            labels = prefix.rstrip(".").split(".")
            names.append(".".join(["*"] + labels[1:] + [region, suffix]))
    names += settings.values("HOST") + list(IDENTITY_PROVIDER_HOSTS)
    return list(dict.fromkeys(names))


def label_hosts(settings, label):
    """The hosts of one service label: its global host per domain and its host in each region."""
    hosts = [f"{label}.{suffix}" for suffix in settings.global_suffixes()]
    hosts += [f"{label}.{region}.{suffix}" for region, suffix in settings.regions()]
    return hosts


def mapped_hosts(settings):
    """Every name the namespace maps, in a fixed order: the hosts of each service label, the sign-on hosts of each
    region, the whole host names of the table, the identity providers' names."""
    hosts = []
    for label in settings.values("HOST_LABEL"):
        hosts += label_hosts(settings, label)
    for prefix in settings.values("HOST_PREFIX"):
        hosts += [prefix + f"{region}.{suffix}" for region, suffix in settings.regions()]
    hosts += settings.values("HOST") + list(IDENTITY_PROVIDER_HOSTS)
    return list(dict.fromkeys(hosts))


def addresses(hosts):
    """localhost keeps 127.0.0.1; every other name gets its own address, 127.0.1.1 onwards (never .0 or .255)."""
    mapped = {"localhost": "127.0.0.1"}
    for number, host in enumerate(hosts):
        mapped[host] = f"127.0.{1 + number // 254}.{1 + number % 254}"
    return mapped


def hosts_file(settings):
    return "".join(f"{address} {host}\n" for host, address in addresses(mapped_hosts(settings)).items())


if __name__ == "__main__":
    sys.stdout.write(hosts_file(read_settings(sys.argv[1] if len(sys.argv) > 1 else DEFAULT_SETTINGS)))
