# Verifies an ECDSA signature over a SHA-256 digest under the public key that python3-cryptography derives from the
# private scalar. Arguments: curve (P-256 or P-384), then scalar, digest and DER signature in hex. Exit 0 when it
# verifies, 2 when it does not (any other failure exits 1).
import sys

from cryptography.exceptions import InvalidSignature
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import ec, utils

curve_name, scalar, digest, signature = sys.argv[1:5]
curve = {"P-256": ec.SECP256R1(), "P-384": ec.SECP384R1()}[curve_name]
public_key = ec.derive_private_key(int(scalar, 16), curve).public_key()
try:
    public_key.verify(bytes.fromhex(signature), bytes.fromhex(digest), ec.ECDSA(utils.Prehashed(hashes.SHA256())))
except InvalidSignature:
    print("signature does not verify")
    sys.exit(2)
print("verified")
