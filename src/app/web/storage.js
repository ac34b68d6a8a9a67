// The browser's data folder: /data in emscripten's memory file system, each of its files kept in
// localStorage under "brimly:" and its name ("brimly:prefs.json"). The files are put back
// before main runs; a file is stored when it is closed after a write, renamed or removed. So the
// game's own file code works unchanged over it: preferences replaced whole on every change, a
// bad prefs.json set aside as prefs.json.corrupt-<time> (its own key), analytics appended, the
// notification schedule replaced, ads.json read. Loaded by brimly.js before its own code.
//
// A log (analytics.jsonl, and analytics.jsonl.1 it rolls over to) is kept in keys of its own,
// "brimly:analytics.jsonl#0", "#1"..., each at most kChunk characters: an append rewrites only
// the last of them, so an event costs the same however long the log is. A full localStorage
// costs the logs, never the progress: a file that does not fit makes room by dropping the
// oldest log keys, and a log append that does not fit is left out of storage, with one line.
Module.brimlyDataFolder = "/data";
Module.brimlyLogChunk = 16384;
Module.preRun = [].concat(Module.preRun || [], function () {
  const folder = Module.brimlyDataFolder;
  const prefix = "brimly:";
  const kChunk = Module.brimlyLogChunk;
  let storage = null;
  try {
    storage = window.localStorage;
    storage.getItem(prefix);  // Safari's private windows fail only on use
  } catch (e) {
    storage = null;
    console.error("storage: no localStorage on this page (" + e.message + "); nothing is kept after it closes");
  }
  FS.mkdir(folder);
  if (!storage) return;

  const isLog = (name) => /\.jsonl(\.\d+)?$/.test(name);
  // What is stored of each log: its chunk keys' count, the last chunk's text and the bytes of
  // the file they hold.
  const logs = new Map();
  const chunkKey = (name, i) => prefix + name + "#" + i;

  const plain = new Map();
  const chunks = new Map();  // name -> [[index, text]...]
  for (let i = 0; i < storage.length; ++i) {
    const key = storage.key(i);
    if (!key || !key.startsWith(prefix)) continue;
    const rest = key.slice(prefix.length);
    const chunk = /^(.+)#(\d+)$/.exec(rest);
    const name = chunk ? chunk[1] : rest;
    if (!name || name.includes("/")) continue;
    if (chunk && isLog(name)) {
      if (!chunks.has(name)) chunks.set(name, []);
      chunks.get(name).push([Number(chunk[2]), storage.getItem(key) || ""]);
    } else {
      plain.set(name, storage.getItem(key) || "");
    }
  }
  // (No destructuring here: the build's minifier does not take it.)
  plain.forEach(function (text, name) {
    if (!chunks.has(name)) FS.writeFile(folder + "/" + name, text);
  });
  chunks.forEach(function (list, name) {
    list.sort((a, b) => a[0] - b[0]);
    const text = list.map((c) => c[1]).join("");
    FS.writeFile(folder + "/" + name, text);
    logs.set(name, { first: list[0][0], next: list[list.length - 1][0] + 1, last: list[list.length - 1][1],
                     bytes: FS.stat(folder + "/" + name).size });
  });

  // The file name inside the data folder, or null for a path elsewhere (the fonts, /tmp).
  const nameOf = (path) => {
    if (typeof path !== "string" || !path.startsWith(folder + "/")) return null;
    const name = path.slice(folder.length + 1);
    return name && !name.includes("/") ? name : null;
  };
  // A writer's temporary file (prefs.json.tmp-XXXXXX) is stored only once renamed into place.
  const temporary = (name) => name.includes(".tmp-");
  const failed = new Set();
  const full = (e) => e && (e.name === "QuotaExceededError" || e.code === 22 || e.code === 1014);
  let saidFull = false;

  const forgetLog = (name) => {
    const log = logs.get(name);
    if (log) for (let i = log.first; i < log.next; ++i) storage.removeItem(chunkKey(name, i));
    logs.delete(name);
  };
  // Drops the oldest stored log text (the rolled-over file first, then the oldest chunks of the
  // current one, never its last); false when there is nothing left to drop.
  const dropOldestLog = (keep) => {
    const names = Array.from(logs.keys()).filter((n) => n !== keep).sort().reverse();  // .jsonl.1 before .jsonl
    for (const name of names) {
      const log = logs.get(name);
      if (/\.\d+$/.test(name)) {
        forgetLog(name);
        return true;
      }
      if (log.next - log.first > 1) {
        storage.removeItem(chunkKey(name, log.first++));
        return true;
      }
    }
    return false;
  };
  // setItem, making room from the logs while the store is full.
  const put = (key, value, name) => {
    for (;;) {
      try {
        storage.setItem(key, value);
        return;
      } catch (e) {
        if (!full(e) || !dropOldestLog(name)) throw e;
        if (!saidFull) console.error("storage: localStorage is full; dropping the oldest analytics to keep " + name);
        saidFull = true;
      }
    }
  };

  // A log's new bytes go onto its last chunk; one that shrank or is not known is stored afresh.
  const storeLog = (name) => {
    const path = folder + "/" + name;
    const size = FS.stat(path).size;
    const log = logs.get(name);
    if (log && size >= log.bytes) {
      if (size === log.bytes) return;
      const stream = FS.open(path, "r");
      const bytes = new Uint8Array(size - log.bytes);
      FS.read(stream, bytes, 0, bytes.length, log.bytes);
      FS.close(stream);
      const added = new TextDecoder().decode(bytes);
      // Logged bytes count as stored even when they do not fit: the log is no one's progress.
      log.bytes = size;
      if (log.next > log.first && log.last.length + added.length <= kChunk) {
        log.last += added;
        put(chunkKey(name, log.next - 1), log.last, name);
      } else {
        log.last = added;
        put(chunkKey(name, log.next++), added, name);
      }
      return;
    }
    forgetLog(name);
    storage.removeItem(prefix + name);  // a log kept whole, as pages before this one did
    const text = FS.readFile(path, { encoding: "utf8" });
    const fresh = { first: 0, next: 0, last: "", bytes: size };
    logs.set(name, fresh);
    for (let at = 0; at < text.length || fresh.next === 0; at += kChunk) {
      fresh.last = text.slice(at, at + kChunk);
      put(chunkKey(name, fresh.next++), fresh.last, name);
    }
  };

  const store = (name) => {
    if (temporary(name)) return;
    try {
      if (isLog(name)) storeLog(name);
      else put(prefix + name, FS.readFile(folder + "/" + name, { encoding: "utf8" }), name);
      failed.delete(name);
    } catch (e) {
      // Full (about 5 MB a site) or gone: one line per file until a write works again.
      if (!failed.has(name)) console.error("storage: cannot keep " + name + " in localStorage (" + e.message + ")");
      failed.add(name);
    }
  };
  const forget = (name) => {
    try {
      if (isLog(name)) forgetLog(name);
      storage.removeItem(prefix + name);
    } catch (e) { /* nothing kept to lose */ }
  };

  const close = FS.close;
  FS.close = function (stream) {
    const name = nameOf(stream && stream.path);
    const wrote = name !== null && (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
    const result = close.apply(this, arguments);
    if (wrote) store(name);
    return result;
  };
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const result = rename.apply(this, arguments);
    const a = nameOf(from), b = nameOf(to);
    if (a !== null) forget(a);
    if (b !== null) {
      if (isLog(b)) forget(b);  // what was there is gone
      store(b);
    }
    return result;
  };
  const unlink = FS.unlink;
  FS.unlink = function (path) {
    const result = unlink.apply(this, arguments);
    const name = nameOf(path);
    if (name !== null) forget(name);
    return result;
  };
});
