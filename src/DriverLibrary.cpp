// The driver library's own translation unit: the ODBC entry points come from the layers linked into it.
