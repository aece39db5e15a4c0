// Stores JavaScript numbers through Node's odbc package, which binds every number parameter by SQLDescribeParam's
// description of it (NUMERIC(28,6) for a numeric marker), into numeric columns: each must be stored as the server
// makes the number's own text (String(value)) in that column, or refused by the server where the column cannot hold
// it. Run by hand (see README.md here):
//     node numbers.js "<connection string>"
const odbc = require("odbc");

// Numbers that a binding's declared scale or precision once cut or refused, and the columns they go into.
const VALUES = [0.1234567891, 1e-9, 0.3333333333333333, 19.99, 0.026038914802294255, 0.0049999996, -0.125, 1e22,
                123456789.12345679, 5e-324, 0];
const COLUMNS = ["numeric", "numeric(38,10)", "numeric(18,2)"];

async function main() {
  const connection = await odbc.connect(process.argv[2]);
  let differ = 0;
  try {
    for (const column of COLUMNS) {
      await connection.query("create temporary table zv_numbers (k int, n " + column + ")");
      for (const [k, value] of VALUES.entries()) {
        let stored;
        try {
          await connection.query("insert into zv_numbers values (?, ?)", [k, value]);
          stored = (await connection.query("select n::text as t from zv_numbers where k = ?", [k]))[0].t;
        } catch (error) {
          stored = "error " + (error.odbcErrors || [{state: "?"}])[0].state;
        }
        let wanted;
        try {
          wanted = (await connection.query("select cast(cast('" + String(value) + "' as numeric) as " + column +
                                            ")::text as t"))[0].t;
        } catch (error) {
          wanted = "error " + (error.odbcErrors || [{state: "?"}])[0].state;
        }
        const same = stored === wanted;
        differ += same ? 0 : 1;
        console.log(column + " " + String(value) + ": " + stored + (same ? "" : ", wanted " + wanted));
      }
      await connection.query("drop table zv_numbers");
    }
  } finally {
    await connection.close();
  }
  console.log(differ === 0 ? "ok" : differ + " differ");
  process.exitCode = differ === 0 ? 0 : 1;
}

main().catch((error) => {
  console.log("failed:", error.message, JSON.stringify(error.odbcErrors || []));
  process.exitCode = 2;
});
