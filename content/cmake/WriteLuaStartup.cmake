# Writes the Lua start-up asset with the key pair and cipher settings this build generated.
file(READ "${BLOB_FILE}" blob)
string(STRIP "${blob}" blob)
file(WRITE "${OUT_FILE}" "{ \"$type\": \"CV.Lua.LuaStartup\", \"m_Order\": 10, \"m_WakeupState\": \"Game\",
  \"m_LuaEncrypt\": true, \"m_AesKey\": \"${AES_KEY}\", \"m_AesIV\": \"${AES_IV}\",
  \"m_PublicKey\": \"${blob}\" }
")
