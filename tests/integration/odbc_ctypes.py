"""ODBC calls through unixODBC's libodbc.so.2 from Python (ctypes): a C client's view of the driver, for cases that
need exact buffers (lengths that hold a NUL, UTF-16 units that are no text, tens of thousands of bound parameters).

    odbc = Odbc()
    dbc = odbc.connect("DSN=x")               # SQLDriverConnect; Odbc.Error carries the records on failure
    stmt = dbc.statement()
    stmt.check(stmt.prepare("select ?"), "prepare")
"""
import ctypes

SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_NO_DATA, SQL_ERROR, SQL_STILL_EXECUTING = 0, 1, 100, -1, 2
SQL_HANDLE_ENV, SQL_HANDLE_DBC, SQL_HANDLE_STMT = 1, 2, 3
SQL_ATTR_ODBC_VERSION, SQL_OV_ODBC3 = 200, 3
SQL_NTS = -3
SQL_DRIVER_NOPROMPT = 0
SQL_CLOSE = 0
SQL_PARAM_INPUT = 1
SQL_NEED_DATA = 99
SQL_C_CHAR, SQL_C_SLONG, SQL_C_BINARY, SQL_C_WCHAR = 1, -16, -2, -8
SQL_INTEGER = 4
SQL_NULL_DATA, SQL_DATA_AT_EXEC = -1, -2
SQL_ATTR_QUERY_TIMEOUT = 0
SQL_ATTR_ASYNC_ENABLE = 4
SQL_ATTR_CONNECTION_DEAD = 1209

_SHORT, _USHORT, _INT, _LEN, _PTR = ctypes.c_short, ctypes.c_ushort, ctypes.c_int, ctypes.c_ssize_t, ctypes.c_void_p
_SIGNATURES = {
    "SQLAllocHandle": [_SHORT, _PTR, ctypes.POINTER(_PTR)],
    "SQLFreeHandle": [_SHORT, _PTR],
    "SQLSetEnvAttr": [_PTR, _INT, _PTR, _INT],
    "SQLDriverConnect": [_PTR, _PTR, ctypes.c_char_p, _SHORT, _PTR, _SHORT, ctypes.POINTER(_SHORT), _USHORT],
    "SQLDriverConnectW": [_PTR, _PTR, _PTR, _SHORT, _PTR, _SHORT, ctypes.POINTER(_SHORT), _USHORT],
    "SQLDisconnect": [_PTR],
    "SQLGetDiagRec": [_SHORT, _PTR, _SHORT, ctypes.c_char_p, ctypes.POINTER(_INT), ctypes.c_char_p, _SHORT,
                      ctypes.POINTER(_SHORT)],
    "SQLPrepare": [_PTR, ctypes.c_char_p, _INT],
    "SQLExecDirect": [_PTR, ctypes.c_char_p, _INT],
    "SQLExecute": [_PTR],
    "SQLNumParams": [_PTR, ctypes.POINTER(_USHORT)],
    "SQLDescribeParam": [_PTR, _USHORT, ctypes.POINTER(_SHORT), ctypes.POINTER(ctypes.c_size_t),
                         ctypes.POINTER(_SHORT), ctypes.POINTER(_SHORT)],
    "SQLBindParameter": [_PTR, _USHORT, _SHORT, _SHORT, _SHORT, ctypes.c_size_t, _SHORT, _PTR, _LEN,
                         ctypes.POINTER(_LEN)],
    "SQLNumResultCols": [_PTR, ctypes.POINTER(_SHORT)],
    "SQLFetch": [_PTR],
    "SQLMoreResults": [_PTR],
    "SQLGetData": [_PTR, _USHORT, _SHORT, _PTR, _LEN, ctypes.POINTER(_LEN)],
    "SQLFreeStmt": [_PTR, _USHORT],
    "SQLSetStmtAttr": [_PTR, _INT, _PTR, _INT],
    "SQLGetStmtAttr": [_PTR, _INT, _PTR, _INT, ctypes.POINTER(_INT)],
    "SQLSetConnectAttr": [_PTR, _INT, _PTR, _INT],
    "SQLGetConnectAttr": [_PTR, _INT, _PTR, _INT, ctypes.POINTER(_INT)],
    "SQLRowCount": [_PTR, ctypes.POINTER(_LEN)],
    "SQLParamData": [_PTR, ctypes.POINTER(_PTR)],
    "SQLPutData": [_PTR, _PTR, _LEN],
    "SQLTables": [_PTR, ctypes.c_char_p, _SHORT, ctypes.c_char_p, _SHORT, ctypes.c_char_p, _SHORT, ctypes.c_char_p,
                  _SHORT],
}


class Error(Exception):
    """A call that failed: its name, return code and diagnostic records [(SQLSTATE, native, text)]."""

    def __init__(self, call, rc, records):
        super().__init__("%s returned %d: %s" % (call, rc, records))
        self.call, self.rc, self.records = call, rc, records


class Odbc:
    """The driver manager's library and one ODBC 3 environment."""

    def __init__(self, library="libodbc.so.2"):
        self.lib = ctypes.CDLL(library)
        for name, argtypes in _SIGNATURES.items():
            function = getattr(self.lib, name)
            function.argtypes, function.restype = argtypes, _SHORT
        self.env = self._alloc(SQL_HANDLE_ENV, None)
        self.lib.SQLSetEnvAttr(self.env, SQL_ATTR_ODBC_VERSION, SQL_OV_ODBC3, 0)

    def _alloc(self, kind, parent):
        handle = _PTR()
        rc = self.lib.SQLAllocHandle(kind, parent, ctypes.byref(handle))
        if rc != SQL_SUCCESS:
            raise Error("SQLAllocHandle", rc, [])
        return handle

    def records(self, kind, handle):
        found = []
        state, native, text, length = ctypes.create_string_buffer(6), _INT(), ctypes.create_string_buffer(4096), _SHORT()
        while self.lib.SQLGetDiagRec(kind, handle, len(found) + 1, state, ctypes.byref(native), text, 4096,
                                     ctypes.byref(length)) in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
            found.append((state.value.decode(), native.value, text.value.decode("utf-8", "replace")))
        return found

    def connection(self):
        return Connection(self, self._alloc(SQL_HANDLE_DBC, self.env))

    def connect(self, text):
        dbc = self.connection()
        dbc.check(dbc.connect(text), "SQLDriverConnect")
        return dbc


class _Handle:
    """A connection or statement handle: its diagnostic records and the check of a call's return code."""

    KIND = None

    def __init__(self, odbc, handle):
        self.odbc, self.lib, self.handle = odbc, odbc.lib, handle

    def records(self):
        return self.odbc.records(self.KIND, self.handle)

    def check(self, rc, call):
        """The return code when it is a success; otherwise Error with the handle's records."""
        if rc not in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
            raise Error(call, rc, self.records())
        return rc


class Connection(_Handle):
    KIND = SQL_HANDLE_DBC

    def connect(self, text, length=SQL_NTS):
        """SQLDriverConnect with bytes (or str, as UTF-8); length defaults to SQL_NTS."""
        data = text.encode("utf-8") if isinstance(text, str) else text
        out, out_length = ctypes.create_string_buffer(4096), _SHORT()
        return self.lib.SQLDriverConnect(self.handle, None, data, length, out, 4096, ctypes.byref(out_length),
                                         SQL_DRIVER_NOPROMPT)

    def connect_wide(self, units, length=SQL_NTS, width=2):
        """SQLDriverConnectW with a list of UTF-16 code units (lone surrogates allowed) or a str; width 4 makes the
        str UTF-32 code units (iODBC's SQLWCHAR)."""
        unit = ctypes.c_uint16 if width == 2 else ctypes.c_uint32
        if isinstance(units, str):
            encoded = units.encode("utf-16-le" if width == 2 else "utf-32-le", "surrogatepass")
            units = [int.from_bytes(encoded[i:i + width], "little") for i in range(0, len(encoded), width)]
        buffer = (unit * (len(units) + 1))(*units, 0)
        out, out_length = (unit * 4096)(), _SHORT()
        return self.lib.SQLDriverConnectW(self.handle, None, buffer, length, out, 4096, ctypes.byref(out_length),
                                          SQL_DRIVER_NOPROMPT)

    def set_attr(self, attribute, value):
        return self.check(self.lib.SQLSetConnectAttr(self.handle, attribute, value, 0), "SQLSetConnectAttr")

    def get_attr(self, attribute):
        """An integer attribute's value (SQLGetConnectAttr)."""
        value = ctypes.c_uint32()
        self.check(self.lib.SQLGetConnectAttr(self.handle, attribute, ctypes.byref(value), 0, None),
                   "SQLGetConnectAttr")
        return value.value

    def statement(self):
        return Statement(self, self.odbc._alloc(SQL_HANDLE_STMT, self.handle))

    def close(self):
        self.lib.SQLDisconnect(self.handle)
        self.lib.SQLFreeHandle(SQL_HANDLE_DBC, self.handle)


class Statement(_Handle):
    KIND = SQL_HANDLE_STMT

    def __init__(self, connection, handle):
        super().__init__(connection.odbc, handle)
        self._kept = []  # bound buffers live as long as the statement

    def prepare(self, sql):
        return self.lib.SQLPrepare(self.handle, sql.encode("utf-8"), SQL_NTS)

    def exec_direct(self, sql):
        return self.lib.SQLExecDirect(self.handle, sql.encode("utf-8"), SQL_NTS)

    def execute(self):
        return self.lib.SQLExecute(self.handle)

    def num_params(self):
        """SQLNumParams read as SQLUSMALLINT (the count of a statement with more than 32,767 markers)."""
        count = _USHORT()
        self.check(self.lib.SQLNumParams(self.handle, ctypes.byref(count)), "SQLNumParams")
        return count.value

    def describe_param(self, number):
        """(SQL type, size, digits, nullable) of parameter number."""
        kind, size, digits, nullable = _SHORT(), ctypes.c_size_t(), _SHORT(), _SHORT()
        self.check(self.lib.SQLDescribeParam(self.handle, number, ctypes.byref(kind), ctypes.byref(size),
                                             ctypes.byref(digits), ctypes.byref(nullable)), "SQLDescribeParam")
        return kind.value, size.value, digits.value, nullable.value

    def bind_integers(self, values):
        """Input parameters 1..n bound as SQL_C_SLONG / SQL_INTEGER (None is a null value)."""
        data = (ctypes.c_int32 * len(values))(*[v or 0 for v in values])
        lengths = (_LEN * len(values))(*[SQL_NULL_DATA if v is None else 4 for v in values])
        self._kept += [data, lengths]
        for i in range(len(values)):
            self.check(self.lib.SQLBindParameter(self.handle, i + 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                                 ctypes.addressof(data) + 4 * i, 4,
                                                 ctypes.cast(ctypes.addressof(lengths) + 8 * i,
                                                             ctypes.POINTER(_LEN))), "SQLBindParameter")

    def bind(self, number, c_type, sql_type, size, value, digits=0, buffer_length=None, indicator=None,
             at_execution=False, token=...):
        """Input parameter number bound as c_type / sql_type with the column size and digits. value is the buffer's
        bytes (None: a null buffer pointer); the indicator holds len(value) unless given (SQL_NULL_DATA, SQL_NTS, ...;
        "none" binds no indicator at all); buffer_length defaults to len(value). With at_execution the indicator is
        SQL_DATA_AT_EXEC and the buffer pointer is the token SQLParamData returns: the parameter's number unless
        given (None: a null pointer)."""
        if at_execution:
            pointer, length = number if token is ... else token, 0
            indicator = SQL_DATA_AT_EXEC
        elif value is None:
            pointer, length = None, 0 if buffer_length is None else buffer_length
        else:
            data = ctypes.create_string_buffer(value, len(value) + 4)  # room for any terminator
            self._kept.append(data)
            pointer, length = ctypes.addressof(data), len(value) if buffer_length is None else buffer_length
        if indicator == "none":
            indicator_pointer = None
        else:
            cell = _LEN(len(value) if indicator is None else indicator)
            self._kept.append(cell)
            indicator_pointer = ctypes.pointer(cell)
        return self.lib.SQLBindParameter(self.handle, number, SQL_PARAM_INPUT, c_type, sql_type, size, digits, pointer,
                                         length, indicator_pointer)

    def param_data(self):
        """SQLParamData: (return code, the buffer pointer of the parameter that needs data, as an integer)."""
        token = _PTR()
        rc = self.lib.SQLParamData(self.handle, ctypes.byref(token))
        return rc, token.value

    def put_data(self, piece):
        """SQLPutData of bytes, or of SQL_NULL_DATA for None."""
        if piece is None:
            return self.lib.SQLPutData(self.handle, None, SQL_NULL_DATA)
        data = ctypes.create_string_buffer(piece, len(piece) + 1)
        return self.lib.SQLPutData(self.handle, data, len(piece))

    def run_with_pieces(self, rc, pieces):
        """Answers SQL_NEED_DATA of an execution (rc, what SQLExecute or SQLExecDirect returned) by SQLPutData of
        pieces[token], a list of pieces per parameter token; returns the final return code, or that of the first
        SQLPutData that fails (its records on the statement)."""
        while rc == SQL_NEED_DATA:
            rc, token = self.param_data()
            if rc != SQL_NEED_DATA:
                break
            for piece in pieces[token]:
                put = self.put_data(piece)
                if put not in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
                    return put
        return rc

    def value(self, column, c_type=SQL_C_CHAR):
        """Column read whole through SQLGetData in pieces, as bytes (SQL_C_CHAR: the text's bytes, which hold no
        NUL; SQL_C_BINARY: the bytes); None for a null value."""
        chunk, parts = 65536, []
        buffer, length = ctypes.create_string_buffer(chunk), _LEN()
        while True:
            rc = self.lib.SQLGetData(self.handle, column, c_type, buffer, chunk, ctypes.byref(length))
            if rc == SQL_NO_DATA:
                break
            self.check(rc, "SQLGetData")
            if length.value == SQL_NULL_DATA:
                return None
            if c_type == SQL_C_CHAR:
                parts.append(buffer.value)  # up to the terminator: a piece of hexadecimal digits may end short
            else:
                parts.append(buffer.raw[:min(chunk, length.value) if length.value >= 0 else chunk])
            if rc == SQL_SUCCESS:
                break
        return b"".join(parts)

    def num_cols(self):
        count = _SHORT()
        self.check(self.lib.SQLNumResultCols(self.handle, ctypes.byref(count)), "SQLNumResultCols")
        return count.value

    def fetch(self):
        return self.lib.SQLFetch(self.handle)

    def more_results(self):
        return self.lib.SQLMoreResults(self.handle)

    def text(self, column):
        """Column as text through SQLGetData (SQL_C_CHAR); None for a null value."""
        buffer, length = ctypes.create_string_buffer(65536), _LEN()
        self.check(self.lib.SQLGetData(self.handle, column, SQL_C_CHAR, buffer, 65536, ctypes.byref(length)),
                   "SQLGetData")
        return None if length.value == SQL_NULL_DATA else buffer.value.decode("utf-8")

    def rows(self):
        """Every remaining row, every column as text."""
        columns, result = self.num_cols(), []
        while True:
            rc = self.fetch()
            if rc == SQL_NO_DATA:
                return result
            self.check(rc, "SQLFetch")
            result.append([self.text(c) for c in range(1, columns + 1)])

    def row_count(self):
        count = _LEN()
        self.check(self.lib.SQLRowCount(self.handle, ctypes.byref(count)), "SQLRowCount")
        return count.value

    def set_attr(self, attribute, value):
        return self.check(self.lib.SQLSetStmtAttr(self.handle, attribute, value, 0), "SQLSetStmtAttr")

    def get_attr(self, attribute):
        value = ctypes.c_size_t()
        self.check(self.lib.SQLGetStmtAttr(self.handle, attribute, ctypes.byref(value), 0, None), "SQLGetStmtAttr")
        return value.value

    def tables(self, catalog, schema, table, types):
        """SQLTables with str arguments (None a null pointer), each NTS."""
        def arg(text):
            return None if text is None else text.encode("utf-8")
        return self.lib.SQLTables(self.handle, arg(catalog), SQL_NTS, arg(schema), SQL_NTS, arg(table), SQL_NTS,
                                  arg(types), SQL_NTS)

    def close(self):
        return self.lib.SQLFreeStmt(self.handle, SQL_CLOSE)
