// The browser's data folder: /data in emscripten's memory file system, each of its files kept in
// localStorage under "brimly:" and its name ("brimly:prefs.json"). The files are put back
// before main runs; a file is stored when it is closed after a write, renamed or removed. So the
// game's own file code works unchanged over it: preferences replaced whole on every change, a
// bad prefs.json set aside as prefs.json.corrupt-<time> (its own key), analytics appended, the
// notification schedule replaced, ads.json read. Loaded by brimly.js before its own code.
Module.brimlyDataFolder = "/data";
Module.preRun = [].concat(Module.preRun || [], function () {
  const folder = Module.brimlyDataFolder;
  const prefix = "brimly:";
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

  for (let i = 0; i < storage.length; ++i) {
    const key = storage.key(i);
    if (!key || !key.startsWith(prefix)) continue;
    const name = key.slice(prefix.length);
    if (!name || name.includes("/")) continue;
    FS.writeFile(folder + "/" + name, storage.getItem(key) || "");
  }

  // The file name inside the data folder, or null for a path elsewhere (the fonts, /tmp).
  const nameOf = (path) => {
    if (typeof path !== "string" || !path.startsWith(folder + "/")) return null;
    const name = path.slice(folder.length + 1);
    return name && !name.includes("/") ? name : null;
  };
  // A writer's temporary file (prefs.json.tmp-XXXXXX) is stored only once renamed into place.
  const temporary = (name) => name.includes(".tmp-");
  const failed = new Set();
  const store = (name) => {
    if (temporary(name)) return;
    try {
      storage.setItem(prefix + name, FS.readFile(folder + "/" + name, {encoding: "utf8"}));
      failed.delete(name);
    } catch (e) {
      // Full (about 5 MB a site) or gone: one line per file until a write works again.
      if (!failed.has(name)) console.error("storage: cannot keep " + name + " in localStorage (" + e.message + ")");
      failed.add(name);
    }
  };
  const forget = (name) => {
    try { storage.removeItem(prefix + name); } catch (e) { /* nothing kept to lose */ }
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
    if (b !== null) store(b);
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
