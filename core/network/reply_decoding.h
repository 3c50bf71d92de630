#pragma once
// Where a reply's JSON body is decoded. A large body (the board's list of ten thousand tasks held the interface
// thread for a hundred milliseconds) is decoded on a worker thread while the request waits; a smaller one is
// decoded where it arrives, as the hop would cost more than the parse.
//
// The worker makes the whole reply with an empty request (it copies nothing the asking thread may change),
// and the asking thread puts the request back:
//   std::function<HttpResponse()> decode = [status, headers, bytes] {
//       return HttpResponse({}, status, headers, bytes);
//   };
//   HttpResponse response = co_await onWorkerThread<HttpResponse>(std::move(decode));
//   response.request() = request;
#include <QtGlobal>

namespace tallowen {

// A JSON body longer than this is decoded on a worker thread.
inline constexpr qsizetype kWorkerDecodeBytes = 256 * 1024;

}  // namespace tallowen
