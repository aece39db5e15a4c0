// Cursors of one connection through Node's odbc package, which runs every call on a thread of its pool: four opened at
// once and read in turns, then four opened one after another (each left open while the next opens) and read after;
// 1,000 rows each, every cursor's count and sum exact. Not part of CI (the package comes from the npm registry): install
// odbc@2.6.0 (package.json here) in a folder outside the repository, `npm install-scripts approve odbc && npm rebuild
// odbc` under npm 11, then run it against the test service (scripts/zelvane-service.py start --dir DIR prints its keys):
//     NODE_PATH=<folder>/node_modules node shared_cursors.js "Driver=<library>;Server=...;Port=...;UID=...;PWD=...;..."
// Prints one line per cursor, then "ok"; a call that has not returned after BOUND_MS ends the script ("waited").
const odbc = require("odbc");

const ROWS = 1000;
const BOUND_MS = 60000;

/// The cursor of statement k: the values k * 10000 + 1 to k * 10000 + ROWS, in blocks of 100 rows.
function open(connection, k) {
  return connection.query(`select g + ${k * 10000} as v from generate_series(1, ${ROWS}) g`,
                          {cursor: true, fetchSize: 100});
}

function expectedSum(k) {
  return ROWS * k * 10000 + (ROWS * (ROWS + 1)) / 2;
}

/// Adds the next block of the cursor to its total; true when the cursor has no more rows.
async function readBlock(cursor, total) {
  const rows = await cursor.fetch();
  for (const row of rows) {
    total.sum += Number(row.v);
    total.count += 1;
  }
  return rows.length === 0 || cursor.noData;
}

function report(what, totals) {
  let wrong = 0;
  totals.forEach((total, k) => {
    const right = total.count === ROWS && total.sum === expectedSum(k);
    wrong += right ? 0 : 1;
    console.log(`${what}, cursor ${k}: ${total.count} rows, sum ${total.sum}` + (right ? "" : ` (wanted ${expectedSum(k)})`));
  });
  return wrong;
}

async function main() {
  const connection = await odbc.connect(process.argv[2]);
  let wrong = 0;
  try {
    const started = Date.now();
    const cursors = await Promise.all([0, 1, 2, 3].map((k) => open(connection, k)));
    const totals = cursors.map(() => ({sum: 0, count: 0}));
    const done = cursors.map(() => false);
    while (done.includes(false)) {
      for (let k = 0; k < cursors.length; ++k) {
        if (!done[k]) {
          done[k] = await readBlock(cursors[k], totals[k]);
        }
      }
    }
    await Promise.all(cursors.map((cursor) => cursor.close()));
    wrong += report("at once", totals);
    console.log(`at once: ${Date.now() - started} ms`);

    const afterStarted = Date.now();
    const after = [];
    const afterTotals = [];
    for (let k = 0; k < 4; ++k) {
      after.push(await open(connection, k));
      afterTotals.push({sum: 0, count: 0});
      await readBlock(after[k], afterTotals[k]);
    }
    for (let k = 0; k < after.length; ++k) {
      while (!(await readBlock(after[k], afterTotals[k]))) {
      }
      await after[k].close();
    }
    wrong += report("one after another", afterTotals);
    console.log(`one after another: ${Date.now() - afterStarted} ms`);
  } finally {
    await connection.close();
  }
  console.log(wrong === 0 ? "ok" : `${wrong} wrong`);
  process.exitCode = wrong === 0 ? 0 : 1;
}

setTimeout(() => {
  console.log("waited: a call has not returned after " + BOUND_MS + " ms");
  process.exit(3);
}, BOUND_MS).unref();
main().catch((error) => {
  console.log("failed:", error.message, JSON.stringify(error.odbcErrors || []));
  process.exitCode = 2;
});
