"""The roles of the loopback fake: one module per role, each with a class Role (see fakebase.Role)."""
