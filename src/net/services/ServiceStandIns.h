#pragma once
// The host has no vendor SDKs, game activity or device keystore: it installs the recording
// stand-ins, answering like a healthy device, and a credential store in the data folder.
namespace CV {

void InstallServiceStandIns();
// After the player has shut down: the stand-ins' answer threads end here.
void RemoveServiceStandIns();

}  // namespace CV
