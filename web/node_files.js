// Runs before the programs' module under node: two corrections to emscripten's NODERAWFS, so that
// the programs see the machine's files as they are. A standard stream is a terminal only when
// node says it is (NODERAWFS calls all three terminals), and a file that is not a regular file,
// such as a pipe opened as /dev/stdin, is read and written without a position, which a pipe
// refuses (NODERAWFS calls every file it opens seekable).
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  var node_fs = require('fs');
  var node_tty = require('tty');
  var create_standard_streams = FS.createStandardStreams;
  FS.createStandardStreams = function () {
    create_standard_streams.apply(this, arguments);
    for (var fd = 0; fd < 3; ++fd) FS.streams[fd].tty = node_tty.isatty(fd);
  };
  var open = FS.open;
  FS.open = function () {
    var stream = open.apply(this, arguments);
    if (stream.nfd !== undefined) stream.seekable = node_fs.fstatSync(stream.nfd).isFile();
    return stream;
  };
});
