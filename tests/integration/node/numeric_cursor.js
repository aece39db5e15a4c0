// Reads a numeric column without a declared precision (g / 8 for 100,000 rows) through a cursor of Node's odbc
// package, which allocates every fetch's row array of cells by the column's description: prints the fetch size, the
// rows read, how many came whole and the process's peak resident size. Run by hand (see README.md here), one process
// per fetch size and mode so that each peak is its own:
//     node numeric_cursor.js "<connection string>;SingleRowMode=1" 5000 [rows]
const odbc = require("odbc");

async function main() {
  const [connectionString, fetchSizeText, rowsText] = process.argv.slice(2);
  const fetchSize = Number(fetchSizeText);
  const rows = Number(rowsText || 100000);
  const connection = await odbc.connect(connectionString);
  const startMb = process.memoryUsage().rss / 1048576;
  let read = 0;
  let whole = 0;
  let size = 0;
  try {
    const cursor = await connection.query("select g::numeric / 8 as x from generate_series(1, " + rows + ") g",
                                          {cursor: true, fetchSize});
    for (;;) {
      const block = await cursor.fetch();
      if (block.length === 0)
        break;
      size = block.columns[0].columnSize;
      for (const row of block) {
        ++read;
        // The values come as numbers; g / 8 is exact in a double, so a value is whole when it is that number.
        whole += Number(row.x) === read / 8 ? 1 : 0;
      }
    }
    await cursor.close();
  } finally {
    await connection.close();
  }
  const peakMb = process.resourceUsage().maxRSS / 1024;
  console.log("fetchSize " + fetchSize + ": column size " + size + ", rows " + read + ", whole " + whole +
              ", peak RSS " + peakMb.toFixed(1) + " MB (after connecting " + startMb.toFixed(1) + " MB)");
  process.exitCode = read === rows && whole === rows ? 0 : 1;
}

main().catch((error) => {
  console.log("failed:", error.message, JSON.stringify(error.odbcErrors || []));
  process.exitCode = 2;
});
