// The map session on the serial kit: ReceiveChar hands the port over on DC1
// or GS, and the terminal asks for the saved map's name afterwards.
#include "maps/MapSessionKit.h"

#include "maps/MapSession.h"
#include "maps/MapState.h"
#include "maps/NameMap.h"
#include "online/Online.h"
#include "online/SerialPort.h"
#include "platform/SerialKit.h"

namespace {

class KitPort : public MapPort {
public:
  explicit KitPort(uint16_t port) : port_(port) {}
  bool TryReceive(uint8_t& byte) override {
    status_ = KitReadByte(port_, byte);
    if (status_ == KitStatus::PortNotOpen) gone_ = true;
    return status_ == KitStatus::Done;
  }
  void Send(uint8_t byte) override {
    status_ = KitWriteByte(port_, byte);
    if (status_ == KitStatus::PortNotOpen) gone_ = true;
  }
  uint16_t LastStatus() const override { return status_; }
  // Carrier lost or the line itself gone: nothing more of the map will come.
  bool LineUp() const override {
    return !gone_ && (BiosModemStatus(port_) & ModemStatusCarrier) != 0;
  }

private:
  uint16_t port_;
  uint16_t status_ = KitStatus::Done;
  bool gone_ = false;
};

} // namespace

uint16_t RunMapSessionOnKit(uint16_t port, MapKind kind, bool& saved) {
  MapSavedFlag = false;
  KitPort kit(port);
  RunMapSession(kit, kind);
  saved = MapSavedFlag;
  return kit.LastStatus();
}

void InstallMapSession() {
  RunMapSessionCall = RunMapSessionOnKit;
  NameSavedMapHook = NameSavedMap;
}
