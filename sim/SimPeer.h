#pragma once
#include <cstddef>
#include <cstdint>

// The far end of a call: what the simulated modem hands the line to once it
// has said CONNECT, until either side hangs up.
class SimPeer {
public:
  virtual ~SimPeer() = default;
  // The call is up; Speed in bits per second (0 for a bare CONNECT).
  virtual void Connected(unsigned Speed) = 0;
  // Bytes the caller sent while the call is up (XON/XOFF already taken out
  // by the modem, which obeys them itself).
  virtual void Received(const std::uint8_t* Data, std::size_t Size) = 0;
  // Up to Max bytes to send to the caller now. The modem asks only while the
  // caller has not sent XOFF and the line can take more.
  virtual std::size_t Take(std::uint8_t* Out, std::size_t Max) = 0;
  // True once the service has ended the call (log off): the modem drops
  // carrier and reports NO CARRIER.
  virtual bool HungUp() const = 0;
};
