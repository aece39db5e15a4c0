// Node's connection.close() after the session was lost inside the application's transaction: the package rolls back
// first (SQLEndTran with SQL_ROLLBACK) and returns that call's error without disconnecting, so a rollback that fails
// leaves the connection open for ever. Each round opens a connection, begins a transaction (its own BEGIN, or a text
// whose backend ends itself after its BEGIN), has a second connection end the backend, meets the loss with a query,
// and closes; in the default mode, SingleRowMode=1 and UseDeclareFetch=1. Not part of CI (the package comes from the npm
// registry): install odbc@2.6.0 (package.json here) as README.md says, then run it against the test service:
//     NODE_PATH=<folder>/node_modules node close.js "Driver=<library>;Server=...;Port=...;UID=...;PWD=...;..." [rounds]
// Prints per mode and shape the closes that returned (and each failed close's records), then "ok" when every close
// returned; a call that has not returned after BOUND_MS ends the script ("waited").
const odbc = require("odbc");

const BOUND_MS = 60000;
const MODES = ["", ";SingleRowMode=1", ";UseDeclareFetch=1;Fetch=7"];
const SHAPES = {
  begin: ["begin", "select 1"],
  text: ["begin; select pg_terminate_backend(pg_backend_pid())"],
};

function bounded(promise, what) {
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`waited: ${what}`)), BOUND_MS);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

async function round(base, other, mode, statements, name) {
  const connection = await bounded(odbc.connect(`${base}${mode};ApplicationName=${name}`), "connect");
  for (const sql of statements) {
    try {
      await bounded(connection.query(sql), sql);
    } catch (e) {
      // the text that ends its own backend fails here
    }
  }
  await bounded(other.query(`select pg_terminate_backend(pid, 5000) from pg_stat_activity
                             where application_name = '${name}'`), "terminate");
  try {
    await bounded(connection.query("select 1"), "the query after the loss");
  } catch (e) {
    // the loss itself
  }
  try {
    await bounded(connection.close(), "close");
    return true;
  } catch (e) {
    if (String(e.message).startsWith("waited")) throw e;
    console.log(`close failed: ${JSON.stringify(e.odbcErrors || e.message)}`);
    return false;
  }
}

async function main() {
  const base = process.argv[2];
  const rounds = Number(process.argv[3] || 50);
  const other = await bounded(odbc.connect(base), "connect");
  let failures = 0;
  for (const mode of MODES) {
    for (const [shape, statements] of Object.entries(SHAPES)) {
      const prefix = `node-close-${process.pid}-${shape}`;
      let closed = 0;
      for (let i = 0; i < rounds; ++i) {
        closed += (await round(base, other, mode, statements, `${prefix}-${i}`)) ? 1 : 0;
      }
      console.log(`mode "${mode}" ${shape}: ${closed} of ${rounds} closed`);
      failures += rounds - closed;
    }
  }
  await other.close();
  console.log(failures === 0 ? "ok" : `${failures} failures`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((e) => {
  console.log(e.message);
  process.exit(2);
});
